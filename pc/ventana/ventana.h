// The window backend, over SDL2: the picture, the keyboard, and real time.
#pragma once

#include <memory>
#include <string>

#include "pc/nucleo/anfitrion.h"
#include "pc/configuracion/configuracion.h"

namespace pc {

// Null, with the reason in `error`, when no window can be opened (no display, for instance).
std::unique_ptr<anfitrion> crea_ventana(const configuracion& conf, std::string& error);

}  // namespace pc
