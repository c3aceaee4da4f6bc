// Refreshes written as PNG files, and the PNG writer they share with the tools.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// An 8-bit indexed PNG. `paleta` holds 256 triples of 8-bit components. Returns false, with
// the reason in `error`, when the file cannot be written.
bool escribe_png_indexado(const std::string& ruta, int ancho, int alto, const uint8_t* indices,
                          const uint8_t paleta[256][3], std::string& error);

// Writes refresh k as DIR/NNNNNN.png: the frame's indices with the DAC as the palette, each
// 6-bit component c as (c * 255 + 31) / 63, so both read back exactly.
void captura_refresco(int64_t k);

// Makes the capture directory if needed and checks that a file can be written in it.
bool prepara_directorio(const std::string& ruta, std::string& error);

inline uint8_t componente_8bits(uint8_t c6) { return uint8_t((c6 * 255 + 31) / 63); }

}  // namespace pc
