// The page's 2D canvas scales its pictures as the window's CPU path does, with the same scaler,
// in a module of its own (escalado_simd.wasm, or escalado.wasm without wasm's SIMD) that the
// drawing (web/pintor.js) runs where it draws: the picture's pixels in, the box's pixels out, in
// the page's byte order (R, G, B, A).
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "pc/presentacion/escalado.h"

namespace {

pc::escalador escalador_pagina(pc::via_escalado::plana);
uint32_t* memorias[3] = {};
size_t tamanos[3] = {};

}  // namespace

extern "C" {

// Room for `pixeles` pixels: 0 and 1 the two pictures shown, 2 the box. Null when there is none.
uint32_t* reserva_pixeles(int cual, int pixeles) {
    if (cual < 0 || cual > 2 || pixeles < 0) return nullptr;
    size_t n = size_t(pixeles);
    if (n > std::numeric_limits<size_t>::max() / 4) return nullptr;
    if (n > tamanos[cual]) {
        void* nueva = std::realloc(memorias[cual], n * 4);
        if (!nueva) return nullptr;
        memorias[cual] = static_cast<uint32_t*>(nueva);
        tamanos[cual] = n;
    }
    return memorias[cual];
}

// Picture 0 (`ancho` x `alto`), mixed with picture 1 by its share `peso` (0 to 256) when that is
// not 0, scaled onto the box (2). The room must have been asked for first.
void escala_pixeles(int ancho, int alto, uint32_t peso, int ancho_destino, int alto_destino) {
    if (peso > 0) pc::mezcla_pixeles(memorias[0], ancho, memorias[1], ancho, ancho, alto, peso);
    escalador_pagina.escala(memorias[0], ancho, alto, memorias[2], ancho_destino, ancho_destino,
                            alto_destino);
}
}
