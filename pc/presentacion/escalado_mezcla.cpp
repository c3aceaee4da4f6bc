// Two scaled pictures mixed by a weight, for the pacing that blends two refreshes.
#include <cstddef>

#include "pc/presentacion/escalado.h"

namespace pc {

void mezcla_pixeles(uint32_t* pixeles, int paso, const uint32_t* otra, int paso_otra, int ancho,
                    int alto, uint32_t peso) {
    const uint32_t resto = 256 - peso;
    for (int y = 0; y < alto; ++y) {
        uint32_t* p = pixeles + size_t(y) * size_t(paso);
        const uint32_t* o = otra + size_t(y) * size_t(paso_otra);
        for (int x = 0; x < ancho; ++x) {
            // Bytes 0 and 2, then 1 and 3, two at a time in 16-bit lanes.
            uint32_t a = p[x], b = o[x];
            uint32_t pares = ((a & 0x00FF00FFu) * resto + (b & 0x00FF00FFu) * peso + 0x00800080u);
            uint32_t impares =
                ((a >> 8) & 0x00FF00FFu) * resto + ((b >> 8) & 0x00FF00FFu) * peso + 0x00800080u;
            p[x] = ((pares >> 8) & 0x00FF00FFu) | (impares & 0xFF00FF00u);
        }
    }
}

}  // namespace pc
