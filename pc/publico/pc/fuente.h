// The adapter's character generator: code page 437 in 8 x 16 (text mode) and 8 x 8 (graphics
// modes), bit 7 of each row leftmost. Made at build time from the distribution's console fonts;
// the hosts draw their own texts over the picture with it too.
#pragma once

#include <cstdint>

namespace pc {

extern const uint8_t fuente_8x16[256][16];
extern const uint8_t fuente_8x8[256][8];

}  // namespace pc
