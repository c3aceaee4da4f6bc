// The DAC's colours as the 32-bit pixels that hosts draw.
#include "pc/nucleo/anfitrion.h"

namespace pc {

void tabla_argb(const uint8_t dac[256][3], uint32_t tabla[256]) {
    for (int i = 0; i < 256; ++i)
        tabla[i] = 0xFF000000u | (uint32_t(componente_8bits(dac[i][0])) << 16) |
                   (uint32_t(componente_8bits(dac[i][1])) << 8) | componente_8bits(dac[i][2]);
}

void tabla_rgba(const uint8_t dac[256][3], uint32_t tabla[256]) {
    for (int i = 0; i < 256; ++i) {
        const uint8_t b[4] = {componente_8bits(dac[i][0]), componente_8bits(dac[i][1]),
                              componente_8bits(dac[i][2]), 0xFF};
        tabla[i] = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                   (uint32_t(b[3]) << 24);
    }
}

}  // namespace pc
