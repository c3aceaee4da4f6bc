// PCX files for the converter: checking what the library's loader takes on trust.
#pragma once

#include <string>

namespace brolconv {

// Refuses a file that the loader would decode into something else than the picture: not a
// PCX, a header that is not 320 x 200 single-plane 8-bit run-length coded, or pixel data or
// palette that run past the end of the file. Reads no more of it than the loader can.
void comprueba_pcx(const std::string& ruta);

}  // namespace brolconv
