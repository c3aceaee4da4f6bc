// --record: the refreshes as an animated GIF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/nucleo/anfitrion.h"

namespace pc {

// Records refreshes `desde` to `hasta`. Null, with the reason, when the file cannot be made.
// Unless `reemplaza`, a file that has the name by the end is kept, and the recording fails.
// `programa` heads the line that says a recording without a refresh was not written.
std::unique_ptr<sumidero> crea_grabacion(const std::string& ruta, int64_t desde, int64_t hasta,
                                         std::string& error, bool reemplaza = true,
                                         const std::string& programa = "");

}  // namespace pc
