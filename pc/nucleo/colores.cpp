// The DAC's colours as the 8-bit components of files and the 32-bit pixels that hosts draw.
#include "pc/nucleo/anfitrion.h"

namespace pc {

void paleta_8bits(const uint8_t dac[256][3], uint8_t paleta[256][3]) {
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) paleta[i][k] = componente_8bits(dac[i][k]);
}

void tabla_pixeles(const uint8_t dac[256][3], const formato_pixel& f, uint32_t tabla[256]) {
    uint8_t paleta[256][3];
    paleta_8bits(dac, paleta);
    for (int i = 0; i < 256; ++i)
        tabla[i] = f.fijo | (uint32_t(paleta[i][0] >> f.perdida_rojo) << f.rojo) |
                   (uint32_t(paleta[i][1] >> f.perdida_verde) << f.verde) |
                   (uint32_t(paleta[i][2] >> f.perdida_azul) << f.azul);
}

}  // namespace pc
