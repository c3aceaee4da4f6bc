// The PCX run-length decoder that both loaders share, and the image converter too. It fills
// 64000 pixels in order, row boundaries playing no part: a byte above 192 is a count (its low
// six bits) for the next byte; any other byte is one pixel. A read past the end of the file
// gives -1, taken as the byte 0xFF, a run of 63. A run that would pass the 64000th pixel is cut
// there. `escribe(valor, veces)` receives the pixels, a run at a time (veces 1 to 63).
#pragma once

#include <cstdint>

#include "pc/pc.h"

template <typename Escribe>
void decodifica_rle_pcx(pc::fichero* f, Escribe&& escribe) {
    // The stream's position is kept in locals while the bytes last, as the run time's getc
    // macro does: the pixel stores cannot then force it back to memory at every byte.
    const uint8_t* p = f->pos;
    const uint8_t* fin = f->fin;
    auto lee = [&]() -> uint8_t {
        if (p < fin) return *p++;
        f->pos = p;
        int c = pc::rellena_fichero(f);
        p = f->pos;
        fin = f->fin;
        return uint8_t(c);
    };
    uint32_t quedan = 64000;
    while (quedan) {
        uint8_t valor;
        uint32_t veces;
        if (fin - p >= 2) {
            // Both bytes are in the buffer: pick the pixel and its count without a branch, as
            // pictures mix runs and single pixels in no order a predictor could learn.
            uint8_t b = p[0];
            bool racha = b > 192;
            valor = racha ? p[1] : b;
            veces = racha ? (b & 0x3Fu) : 1u;
            p += 1 + racha;
        } else {
            uint8_t b = lee();
            valor = b > 192 ? lee() : b;
            veces = b > 192 ? (b & 0x3Fu) : 1u;
        }
        if (veces > quedan) veces = quedan;
        escribe(valor, veces);
        quedan -= veces;
    }
    f->pos = p;
}
