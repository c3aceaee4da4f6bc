// --capture: refreshes written as PNG files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/nucleo/anfitrion.h"
#include "pc/png.h"

namespace pc {

// The picture as an indexed PNG in memory, its palette the DAC in 8 bits (paleta_8bits), so
// that both the indices and the DAC read back exactly.
bool codifica_png(const cuadro& c, std::vector<uint8_t>& destino);

// A picture of `ancho` x `alto` pixels 0xAARRGGBB as an RGB PNG in memory (its alpha left
// out). False only when memory runs out.
bool codifica_png_color(int ancho, int alto, const uint32_t* pixeles,
                        std::vector<uint8_t>& destino);

// Writes refreshes `desde` to `hasta` as DIR/NNNNNN.png. Null, with the reason, when the
// directory cannot be made or written in.
std::unique_ptr<sumidero> crea_captura(const std::string& directorio, int64_t desde, int64_t hasta,
                                       std::string& error);

}  // namespace pc
