// The headless backend: no window, no audio device, no real time.
#pragma once

#include <memory>

#include "pc/nucleo/anfitrion.h"

namespace pc {

std::unique_ptr<anfitrion> crea_sin_ventana();

}  // namespace pc
