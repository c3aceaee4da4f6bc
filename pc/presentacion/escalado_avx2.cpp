// The AVX2 via, for processors that have it (chosen at run time, so the build stays plain
// x86-64): eight pixels at a time, blended as the SSE2 via does.
#if defined(__x86_64__)
#include <immintrin.h>

#include "pc/presentacion/escalado_filas.h"

#define PC_AVX2 __attribute__((target("avx2")))

namespace pc {

namespace {

// Eight pixels of a and b blended byte by byte, b taking pp parts of 256 (each pixel's weight
// in both of its 16-bit halves).
PC_AVX2 inline __m256i mezcla_ocho(__m256i a, __m256i b, __m256i pp) {
    const __m256i bajos = _mm256_set1_epi16(0x00FF), altos = _mm256_set1_epi16(short(0xFF00));
    __m256i pa = _mm256_sub_epi16(_mm256_set1_epi16(256), pp);
    __m256i pares = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, bajos), pa),
                                     _mm256_mullo_epi16(_mm256_and_si256(b, bajos), pp));
    __m256i impares = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), pa),
                                       _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), pp));
    return _mm256_or_si256(_mm256_srli_epi16(pares, 8), _mm256_and_si256(impares, altos));
}

PC_AVX2 inline __m256i lee_ocho(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

}  // namespace

PC_AVX2 void ensancha_fila_avx2(const uint32_t* colores, const int* fuente, const uint32_t* pesos,
                                size_t n, uint32_t* ancha) {
    const __m256i cero = _mm256_setzero_si256(), opaco = _mm256_set1_epi32(int(0xFF000000u));
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        int base = fuente[x];
        __m256i desde = _mm256_sub_epi32(lee_ocho(fuente + x), _mm256_set1_epi32(base));
        __m256i a = _mm256_permutevar8x32_epi32(lee_ocho(colores + base), desde);
        __m256i pp = lee_ocho(pesos + x);
        if (!_mm256_testz_si256(pp, pp)) {
            __m256i b = _mm256_permutevar8x32_epi32(lee_ocho(colores + base + 1), desde);
            a = mezcla_ocho(a, b, pp);
            // Blends are opaque; a pixel that takes nothing of the next stays as it was.
            a = _mm256_or_si256(a, _mm256_and_si256(_mm256_cmpgt_epi32(pp, cero), opaco));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(ancha + x), a);
    }
    ensancha_fila_sse2(colores, fuente + x, pesos + x, n - x, ancha + x);
}

PC_AVX2 void mezcla_filas_avx2(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso,
                               size_t n, uint32_t* salida) {
    const __m256i pp = _mm256_set1_epi16(short(peso));
    const __m256i opaco = _mm256_set1_epi32(int(0xFF000000u));
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i r = mezcla_ocho(lee_ocho(arriba + x), lee_ocho(abajo + x), pp);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(salida + x), _mm256_or_si256(r, opaco));
    }
    mezcla_filas_sse2(arriba + x, abajo + x, peso, n - x, salida + x);
}

}  // namespace pc
#endif
