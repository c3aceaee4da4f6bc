// The blocks of an animated GIF, appended to a buffer: the file's start, frames that each
// carry their own colour table and delay, and its end. The LZW coding follows giflib's
// encoder step for step, so a file is the same bytes giflib would write; its loop keeps the
// table of strings at most a quarter full and packs codes 32 bits at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

using bytes_gif = std::vector<uint8_t>;

// "GIF89a", a screen of that size with no colour table of its own, and the application
// extension that makes browsers loop the animation.
void anade_cabecera_gif(bytes_gif& salida, int ancho, int alto);

// A frame at 0,0 that leaves its pixels in place for the next one, shown for `retardo`
// hundredths of a second (at most 65535), with a colour table of `colores` entries (a power
// of two from 2 to 256) that the pixels index.
void anade_imagen_gif(bytes_gif& salida, int ancho, int alto, const uint8_t* pixeles, int retardo,
                      const uint8_t paleta[][3], int colores);

void anade_fin_gif(bytes_gif& salida);

}  // namespace pc
