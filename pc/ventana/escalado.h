// Where the picture goes in the window: a VGA monitor shows 320 x 200 (and the text screen's
// 640 x 400) with a 4:3 aspect, so each pixel is 1.2 times as tall as it is wide.
#pragma once

#include <cmath>

namespace pc {

struct rectangulo {
    int x, y, ancho, alto;
};

// The largest 4:3 rectangle that fits, centred.
inline rectangulo rectangulo_4_3(int ancho_ventana, int alto_ventana) {
    int ancho = ancho_ventana, alto = ancho_ventana * 3 / 4;
    if (alto > alto_ventana) alto = alto_ventana, ancho = alto_ventana * 4 / 3;
    return {(ancho_ventana - ancho) / 2, (alto_ventana - alto) / 2, ancho, alto};
}

// Whole multiples only: kx across and the nearest whole ky to 1.2 kx down, the largest that fit.
inline rectangulo rectangulo_entero(int ancho, int alto, int ancho_ventana, int alto_ventana) {
    int kx = 1, ky = 1;
    for (int k = 2;; ++k) {
        int k_alto = int(std::lround(1.2 * k));
        if (ancho * k > ancho_ventana || alto * k_alto > alto_ventana) break;
        kx = k, ky = k_alto;
    }
    int w = ancho * kx, h = alto * ky;
    return {(ancho_ventana - w) / 2, (alto_ventana - h) / 2, w, h};
}

}  // namespace pc
