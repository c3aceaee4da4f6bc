// Nearest-pixel scaling of a refresh's indices, its colours kept.
#include "pc/salidas/cuadro_4_3.h"

#include <cstring>
#include <numeric>

namespace pc {

void tamano_4_3(const cuadro& c, int& ancho, int& alto) {
    // Blocks of fx by fy pixels with ancho * fx : alto * fy = 4 : 3.
    int x = 4 * c.alto, y = 3 * c.ancho, g = std::gcd(x, y);
    ancho = c.ancho * (x / g);
    alto = c.alto * (y / g);
}

cuadro_propio escala_cuadro(const cuadro& c, int ancho, int alto) {
    cuadro_propio r;
    r.ancho = ancho, r.alto = alto;
    r.refresco = c.refresco;
    std::memcpy(r.dac, c.dac, sizeof r.dac);
    r.indices.resize(size_t(ancho) * size_t(alto));
    for (int y = 0; y < alto; ++y) {
        const uint8_t* fila = c.indices + size_t(y * c.alto / alto) * size_t(c.ancho);
        uint8_t* d = &r.indices[size_t(y) * size_t(ancho)];
        for (int x = 0; x < ancho; ++x) d[x] = fila[x * c.ancho / ancho];
    }
    return r;
}

}  // namespace pc
