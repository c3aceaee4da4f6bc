// Indexed PNG pictures as the host writes them (captures, and the tools' conversions), and the
// rule by which the DAC's 6-bit colours become 8-bit ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// 63 is 255, and every 6-bit value reads back exactly from its 8-bit one.
inline uint8_t componente_8bits(uint8_t c6) { return uint8_t((c6 * 255 + 31) / 63); }

// An 8-bit indexed PNG in memory; with `cero_transparente`, index 0 is transparent (a tRNS
// chunk). False only when memory runs out.
bool codifica_png_indexado(int ancho, int alto, const uint8_t* indices,
                           const uint8_t paleta[256][3], std::vector<uint8_t>& png,
                           bool cero_transparente = false);

// An 8-bit indexed PNG, written whole or not at all. `paleta` holds 256 triples of 8-bit
// components. Returns false, with the reason naming the file in `error`.
bool escribe_png_indexado(const std::string& ruta, int ancho, int alto, const uint8_t* indices,
                          const uint8_t paleta[256][3], std::string& error);

}  // namespace pc
