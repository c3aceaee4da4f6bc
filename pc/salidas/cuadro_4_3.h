// The picture as the window shows it, 4:3, for the hotkeys' screenshots and GIFs: each pixel
// a block of whole pixels, or rows repeated as evenly as the nearest row gives.
#pragma once

#include "pc/nucleo/cuadro_propio.h"

namespace pc {

// The smallest size at 4:3 whose every pixel of `c` is a block of whole pixels: 1600 x 1200
// (five by six) for 320 x 200, 3200 x 2400 for the 640 x 400 text screen.
void tamano_4_3(const cuadro& c, int& ancho, int& alto);

// `c` at `ancho` x `alto`, each pixel the nearest of `c`'s; its DAC and refresh the same.
cuadro_propio escala_cuadro(const cuadro& c, int ancho, int alto);

}  // namespace pc
