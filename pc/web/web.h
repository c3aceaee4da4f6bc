// The web page backend, for Emscripten: the picture on the page's canvas, the page's keys and
// mouse, the browser's clock and Web Audio. Its page side is pc/web/anfitrion.js.
#pragma once

#include <memory>
#include <string>

#include "pc/configuracion/configuracion.h"
#include "pc/nucleo/anfitrion.h"

namespace pc {

std::unique_ptr<anfitrion> crea_web(const configuracion& conf, std::string& error);

}  // namespace pc
