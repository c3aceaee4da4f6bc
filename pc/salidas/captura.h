// --capture: refreshes written as PNG files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/nucleo/anfitrion.h"
#include "pc/png.h"

namespace pc {

// The capture's palette: the picture's DAC with each 6-bit component c as
// (c * 255 + 31) / 63, so that both the indices and the DAC read back exactly.
void paleta_8bits(const cuadro& c, uint8_t paleta[256][3]);

// Writes refreshes `desde` to `hasta` as DIR/NNNNNN.png. Null, with the reason, when the
// directory cannot be made or written in.
std::unique_ptr<sumidero> crea_captura(const std::string& directorio, int64_t desde, int64_t hasta,
                                       std::string& error);

}  // namespace pc
