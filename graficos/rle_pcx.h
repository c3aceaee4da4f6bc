// The PCX run-length decoder that both loaders share, and the image converter too. It fills
// 64000 pixels in order, row boundaries playing no part: a byte above 192 is a count (its low
// six bits) for the next byte; any other byte is one pixel. A read past the end of the file
// gives -1, taken as the byte 0xFF, a run of 63. A run that would pass the 64000th pixel is cut
// there. `escribe(valor, veces)` receives the pixels, a run at a time.
#pragma once

#include <cstdint>

#include "pc/pc.h"

template <typename Escribe>
void decodifica_rle_pcx(pc::fichero* f, Escribe&& escribe) {
    // The stream's position stays in locals while its buffer lasts, as the run time's getc
    // macro keeps it: the pixel stores can then not force it back to memory at every byte.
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
        uint8_t b = lee();
        if (b > 192) {
            uint8_t valor = lee();
            uint16_t veces = uint16_t(b & 0x3F);
            if (veces > quedan) veces = uint16_t(quedan);
            escribe(valor, veces);
            quedan -= veces;
        } else {
            escribe(b, uint16_t(1));
            --quedan;
        }
    }
    f->pos = p;
}
