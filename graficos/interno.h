// What the library's files share: where blocks come from, and the fatal stop.
#pragma once

#include <cstdint>

#include "pc/pc.h"

// brol1 takes its blocks from the far heap; brol2, a small-model program, from the near heap
// in its data segment.
inline void* toma_bloque(uint32_t n) {
#ifdef GRAFICOS_BROL1
    return pc::toma_memoria(n);
#else
    return n > 0xFFFF ? nullptr : pc::toma_memoria_cercana(uint16_t(n));
#endif
}

// The library's fatal stop: text mode; in brol1's build, where `teclado` says so, the BIOS
// keyboard handler back; the message (with `fichero` for its %s), no line break; status 1.
[[noreturn]] void detiene(bool teclado, const char* mensaje, const char* fichero = nullptr);
