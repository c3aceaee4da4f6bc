// Standard PCX pictures of 320 x 200 in 256 colours, as the tools write them: brolconv's
// png2pcx and the data generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace herramientas {

constexpr size_t tam_cabecera_pcx = 128;
constexpr uint8_t marca_paleta_pcx = 0x0C;
constexpr size_t tam_paleta_pcx = 1 + 768;  // the marker, then the colours

// `indices` row by row, `paleta` as 256 triples of 8-bit components, written as they are
// after the ZSoft header (version 5, 8 bits, one plane, run-length coded) and the pixels.
std::vector<uint8_t> codifica_pcx(const uint8_t* indices, const uint8_t paleta[256][3]);

}  // namespace herramientas
