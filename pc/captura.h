// --capture: refreshes written as PNG files, and the PNG writer it shares with the tools.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/anfitrion.h"

namespace pc {

// An 8-bit indexed PNG in memory; with `cero_transparente`, index 0 is transparent (a tRNS
// chunk). False only when memory runs out.
bool codifica_png_indexado(int ancho, int alto, const uint8_t* indices,
                           const uint8_t paleta[256][3], std::vector<uint8_t>& png,
                           bool cero_transparente = false);

// An 8-bit indexed PNG, written whole or not at all. `paleta` holds 256 triples of 8-bit
// components. Returns false, with the reason naming the file in `error`.
bool escribe_png_indexado(const std::string& ruta, int ancho, int alto, const uint8_t* indices,
                          const uint8_t paleta[256][3], std::string& error);

// The capture's palette: the picture's DAC with each 6-bit component c as
// (c * 255 + 31) / 63, so that both the indices and the DAC read back exactly.
void paleta_8bits(const cuadro& c, uint8_t paleta[256][3]);

// Writes refreshes `desde` to `hasta` as DIR/NNNNNN.png. Null, with the reason, when the
// directory cannot be made or written in.
std::unique_ptr<sumidero> crea_captura(const std::string& directorio, int64_t desde, int64_t hasta,
                                       std::string& error);

}  // namespace pc
