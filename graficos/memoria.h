// Where the library's blocks come from: brol1 takes them from the far heap, brol2, a
// small-model program, from the near heap in its data segment.
#pragma once

#include <cstdint>

#include "pc/pc.h"

inline void* toma_bloque(uint32_t n) {
#ifdef GRAFICOS_BROL1
    return pc::toma_memoria(n);
#else
    return n > 0xFFFF ? nullptr : pc::toma_memoria_cercana(uint16_t(n));
#endif
}
