// PCX files for the converter: checking what the library's loader takes on trust, and writing
// standard 256-colour pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brolconv {

// Refuses a file that the loader would decode into something else than the picture: not a
// PCX, a header that is not 320 x 200 single-plane 8-bit run-length coded, or pixel data or
// palette that run past the end of the file. Reads no more of it than the loader can.
void comprueba_pcx(const std::string& ruta);

// A 320 x 200 picture as a PCX file: `indices` row by row, `paleta` as 256 triples of 8-bit
// components, written as they are.
std::vector<uint8_t> codifica_pcx(const uint8_t* indices, const uint8_t paleta[256][3]);

}  // namespace brolconv
