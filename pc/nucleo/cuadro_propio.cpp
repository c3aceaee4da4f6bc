// The owned copy of a refresh's picture.
#include "pc/nucleo/cuadro_propio.h"

#include <algorithm>
#include <cstring>

namespace pc {

// The source must not be a vista() of this same object: assign cannot take a range from its own
// vector.
void cuadro_propio::copia(const cuadro& c) {
    ancho = c.ancho, alto = c.alto, refresco = c.refresco;
    indices.assign(c.indices, c.indices + size_t(c.ancho) * size_t(c.alto));
    std::memcpy(dac, c.dac, sizeof dac);
}

bool cuadro_propio::igual(const cuadro& c) const {
    // Sizes go first, since c.indices carries no length to stop std::equal; refresco is left out.
    return c.ancho == ancho && c.alto == alto &&
           std::equal(indices.begin(), indices.end(), c.indices) &&
           std::memcmp(c.dac, dac, sizeof dac) == 0;
}

cuadro cuadro_propio::vista() const {
    cuadro c;
    // Only the indices are borrowed; the DAC is copied.
    c.ancho = ancho, c.alto = alto, c.indices = indices.data(), c.refresco = refresco;
    std::memcpy(c.dac, dac, sizeof c.dac);
    return c;
}

}  // namespace pc
