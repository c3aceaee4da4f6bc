// The SSE2 via, which every x86-64 processor has: four pixels at a time. The even bytes and
// the odd ones are each blended in 16-bit lanes of their own, where a * (256 - p) + b * p never
// passes 65280, so nothing needs unpacking.
#if defined(__x86_64__)
#include <emmintrin.h>

#include "pc/presentacion/escalado_filas.h"

namespace pc {

namespace {

// Four pixels of a and b blended byte by byte, b taking pp parts of 256 (each pixel's weight
// in both of its 16-bit halves).
inline __m128i mezcla_cuatro(__m128i a, __m128i b, __m128i pp) {
    const __m128i bajos = _mm_set1_epi16(0x00FF), altos = _mm_set1_epi16(short(0xFF00));
    __m128i pa = _mm_sub_epi16(_mm_set1_epi16(256), pp);
    __m128i pares = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, bajos), pa),
                                  _mm_mullo_epi16(_mm_and_si128(b, bajos), pp));
    __m128i impares = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(a, 8), pa),
                                    _mm_mullo_epi16(_mm_srli_epi16(b, 8), pp));
    return _mm_or_si128(_mm_srli_epi16(pares, 8), _mm_and_si128(impares, altos));
}

inline __m128i cuatro_de(const uint32_t* colores, const int* fuente, int mas) {
    return _mm_setr_epi32(int(colores[fuente[0] + mas]), int(colores[fuente[1] + mas]),
                          int(colores[fuente[2] + mas]), int(colores[fuente[3] + mas]));
}

}  // namespace

void ensancha_fila_sse2(const uint32_t* colores, const int* fuente, const uint32_t* pesos, size_t n,
                        uint32_t* ancha) {
    const __m128i cero = _mm_setzero_si128(), opaco = _mm_set1_epi32(int(0xFF000000u));
    size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i a = cuatro_de(colores, fuente + x, 0);
        __m128i pp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pesos + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pp, cero)) != 0xFFFF) {
            a = mezcla_cuatro(a, cuatro_de(colores, fuente + x, 1), pp);
            // Blends are opaque; a pixel that takes nothing of the next stays as it was.
            a = _mm_or_si128(a, _mm_and_si128(_mm_cmpgt_epi32(pp, cero), opaco));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ancha + x), a);
    }
    ensancha_fila_plana(colores, fuente + x, pesos + x, n - x, ancha + x);
}

void mezcla_filas_sse2(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso, size_t n,
                       uint32_t* salida) {
    const __m128i pp = _mm_set1_epi16(short(peso)), opaco = _mm_set1_epi32(int(0xFF000000u));
    size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(arriba + x));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(abajo + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(salida + x),
                         _mm_or_si128(mezcla_cuatro(a, b, pp), opaco));
    }
    mezcla_filas_plana(arriba + x, abajo + x, peso, n - x, salida + x);
}

}  // namespace pc
#endif
