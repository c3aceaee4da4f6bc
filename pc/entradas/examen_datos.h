// What is wrong with a data file that a program opened, told in the host's words. The PC
// reads any bytes the way the library does, so a damaged picture shows as noise or white,
// as it did on the PC; this is the host's one line about why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// The fault of a file by its name's extension: a ".pcx" that is not a 320 x 200 PCX picture
// of 8 bits in one plane with its 256-colour palette, a ".rub" whose size is not that of the
// sprite its two first bytes give. Empty when nothing is wrong, or for any other name.
std::string examina_fichero_datos(const std::string& nombre, const uint8_t* bytes, size_t n);

}  // namespace pc
