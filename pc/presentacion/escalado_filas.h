// The scaler's per-pixel work on whole rows, once for each via (escalado.h). Rows are pixels
// of four bytes, already through the colour table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Two pixels blended, each byte by itself: a takes 256 - peso parts, b takes peso. The blend
// is opaque.
inline uint32_t mezcla(uint32_t a, uint32_t b, uint32_t peso) {
    uint32_t rb = ((a & 0xFF00FF) * (256 - peso) + (b & 0xFF00FF) * peso) >> 8;
    uint32_t g = ((a & 0x00FF00) * (256 - peso) + (b & 0x00FF00) * peso) >> 8;
    return 0xFF000000u | (rb & 0xFF00FF) | (g & 0x00FF00);
}

// One source row scaled across into `n` pixels: pixel x is colores[fuente[x]], blended with
// the next by the weight in pesos[x] when that is not 0. Each weight is there twice, in both
// 16-bit halves, as the vector vias use it. `colores` can be read 8 pixels past the row.
void ensancha_fila_plana(const uint32_t* colores, const int* fuente, const uint32_t* pesos,
                         size_t n, uint32_t* ancha);
// Two rows blended into one by `peso` (1 to 256).
void mezcla_filas_plana(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso, size_t n,
                        uint32_t* salida);

#if defined(__x86_64__)
void ensancha_fila_sse2(const uint32_t* colores, const int* fuente, const uint32_t* pesos, size_t n,
                        uint32_t* ancha);
void mezcla_filas_sse2(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso, size_t n,
                       uint32_t* salida);
// Only where the processor has AVX2. Across, only for a row that grows (n at least the
// source's width): eight destination pixels then come from at most nine neighbouring source
// pixels, which one unaligned read and a permutation gather.
void ensancha_fila_avx2(const uint32_t* colores, const int* fuente, const uint32_t* pesos, size_t n,
                        uint32_t* ancha);
void mezcla_filas_avx2(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso, size_t n,
                       uint32_t* salida);
#endif

}  // namespace pc
