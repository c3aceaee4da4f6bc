// The PCX run-length decoder that both loaders share, and the image converter too. It fills
// 64000 pixels in order, row boundaries playing no part: a byte above 192 is a count (its low
// six bits) for the next byte, whatever that is; any other byte is one pixel. A read past the
// end of the file gives -1, taken as the byte 0xFF, a run of 63. A run that would pass the
// 64000th pixel is cut there.
#pragma once

#include <cstdint>

#include "pc/pc.h"

// Decodes from the stream's position into pixeles[0..63999] and leaves the stream just past
// the last byte that the pixels took.
void decodifica_rle_pcx(pc::fichero* f, uint8_t* pixeles);

// The ways it can go, all with the same result: the widest that the processor has is taken,
// and the tests try each.
enum class via_rle { escalar, sse2, avx2 };
bool hay_via_rle(via_rle via);
void decodifica_rle_pcx(pc::fichero* f, uint8_t* pixeles, via_rle via);
