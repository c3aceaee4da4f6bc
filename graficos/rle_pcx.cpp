// The decoder takes the file 64 bytes at a time while there are that many to spare: it finds
// the count bytes among them at once, then writes each stretch of single pixels and the run
// after it with a few wide stores. Near either end it goes a byte at a time, refilling the
// stream as lee_caracter would. Wide stores may write past the pixels they are for, never past
// the 64000th: the pixels that follow overwrite them.
#include "graficos/rle_pcx.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Of the bytes above 192 among 64 that begin where a pixel or a count is due, the counts: the
// first of each stretch of such bytes, and every second one after it, since the byte after a
// count is its value whatever it is. Adding a stretch's first bit to the mask clears the whole
// stretch, which splits the stretches by where they begin, even or odd.
inline uint64_t cuentas(uint64_t altos) {
    constexpr uint64_t pares = 0x5555555555555555;
    uint64_t inicios = altos & ~(altos << 1);
    uint64_t desde_par = altos & ~(altos + (inicios & pares));
    uint64_t desde_impar = altos & ~(altos + (inicios & ~pares));
    return (desde_par & pares) | (desde_impar & ~pares);
}

// What the wide loop needs of the vector unit: the bytes above 192 among 64, as bits; copying
// 64 bytes; and a stretch of single pixels with its run, with leave to write 64 bytes past
// each. The plain one serves where there is no vector unit (the web build) and in the tests;
// SSE2 is always there on x86-64; AVX2 (with BMI1's bit scans) where the processor has it, and
// with it a picture with no runs, where single pixels above 192 are each a run of one, decodes
// by dropping the count bytes, 16 at a time.
struct escalar {
    static constexpr bool compacta_unos = false;
    static uint64_t primero(uint64_t m) { return uint64_t(__builtin_ctzll(m)); }
    static uint64_t altos(const uint8_t* p) {
        uint64_t m = 0;
        for (int k = 0; k < 64; ++k) m |= uint64_t(p[k] > 192) << k;
        return m;
    }
    static void copia(uint8_t* o, const uint8_t* p) { std::memcpy(o, p, 64); }
    static void tramo(uint8_t* o, const uint8_t* p, size_t sueltos, uint8_t valor, size_t veces) {
        std::memcpy(o, p, sueltos);
        std::memset(o + sueltos, valor, veces);
    }
};

#if defined(__x86_64__)
struct sse2 {
    static constexpr bool compacta_unos = false;
    static uint64_t primero(uint64_t m) { return uint64_t(__builtin_ctzll(m)); }
    static uint64_t altos(const uint8_t* p) {
        // Unsigned above 192 is signed above 0x40 once the top bit is flipped.
        const __m128i signo = _mm_set1_epi8(char(0x80)), umbral = _mm_set1_epi8(0x40);
        uint64_t m = 0;
        for (int k = 0; k < 4; ++k) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            __m128i alto = _mm_cmpgt_epi8(_mm_xor_si128(x, signo), umbral);
            m |= uint64_t(uint16_t(_mm_movemask_epi8(alto))) << (16 * k);
        }
        return m;
    }
    static void copia(uint8_t* o, const uint8_t* p) {
        for (int k = 0; k < 64; k += 16) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), x);
        }
    }
    static void llena(uint8_t* o, uint8_t valor) {
        __m128i x = _mm_set1_epi8(char(valor));
        for (int k = 0; k < 64; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), x);
    }
    static void tramo(uint8_t* o, const uint8_t* p, size_t sueltos, uint8_t valor, size_t) {
        copia(o, p);
        llena(o + sueltos, valor);
    }
};
// For each 8-bit mask of bytes to drop, the places of the bytes kept, in order, and how many.
struct tabla_compactado {
    alignas(8) uint8_t indices[256][8] = {};
    uint8_t quedan[256] = {};
    constexpr tabla_compactado() {
        for (int m = 0; m < 256; ++m)
            for (int b = 0; b < 8; ++b)
                if (!(m >> b & 1)) indices[m][quedan[m]++] = uint8_t(b);
    }
};
constexpr tabla_compactado compactado;

// 32 bytes set, then 32 clear: the 32 from 32 - n on are a mask of the first n.
struct tabla_escalon {
    uint8_t b[64] = {};
    constexpr tabla_escalon() {
        for (int k = 0; k < 32; ++k) b[k] = 0xFF;
    }
};
constexpr tabla_escalon escalon;

struct avx2 {
    static constexpr bool compacta_unos = true;
    [[gnu::target("avx2,bmi")]] static uint64_t primero(uint64_t m) { return _tzcnt_u64(m); }
    [[gnu::target("avx2,bmi")]] static __m256i carga(const uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    [[gnu::target("avx2,bmi")]] static uint64_t mascara(__m256i a, __m256i b) {
        return uint32_t(_mm256_movemask_epi8(a)) | uint64_t(uint32_t(_mm256_movemask_epi8(b)))
                                                       << 32;
    }
    [[gnu::target("avx2,bmi")]] static uint64_t altos(const uint8_t* p) {
        const __m256i signo = _mm256_set1_epi8(char(0x80)), umbral = _mm256_set1_epi8(0x40);
        return mascara(_mm256_cmpgt_epi8(_mm256_xor_si256(carga(p), signo), umbral),
                       _mm256_cmpgt_epi8(_mm256_xor_si256(carga(p + 32), signo), umbral));
    }
    [[gnu::target("avx2,bmi")]] static void copia(uint8_t* o, const uint8_t* p) {
        __m256i a = carga(p), b = carga(p + 32);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), b);
    }
    // A stretch and its run that fit in 32 bytes are one store, the stretch's bytes blended
    // into the run's by a mask slid along a step.
    [[gnu::target("avx2,bmi")]] static void tramo(uint8_t* o, const uint8_t* p, size_t sueltos,
                                                  uint8_t valor, size_t veces) {
        __m256i x = _mm256_set1_epi8(char(valor));
        if (sueltos + veces <= 32) {
            __m256i antes = carga(escalon.b + 32 - sueltos);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                                _mm256_blendv_epi8(x, carga(p), antes));
            return;
        }
        copia(o, p);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + sueltos), x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + sueltos + 32), x);
    }
    // Whether every count among the 64 bytes is 0xC1, a run of one.
    [[gnu::target("avx2,bmi")]] static bool solo_unos(const uint8_t* p, uint64_t cuentas) {
        const __m256i uno = _mm256_set1_epi8(char(0xC1));
        uint64_t unos =
            mascara(_mm256_cmpeq_epi8(carga(p), uno), _mm256_cmpeq_epi8(carga(p + 32), uno));
        return !(cuentas & ~unos);
    }
    // The 64 bytes less their counts, 16 at a time, each half by the table; writes up to 16
    // bytes past its output.
    [[gnu::target("avx2,bmi")]] static uint8_t* compacta(const uint8_t* p, uint64_t cuentas,
                                                         uint8_t* o) {
        const __m128i mitad_alta = _mm_set_epi64x(0x0808080808080808, 0);
        for (int g = 0; g < 64; g += 16) {
            uint32_t bajo = uint32_t(cuentas >> g) & 0xFF,
                     alto = uint32_t(cuentas >> (g + 8)) & 0xFF;
            uint64_t orden_bajo, orden_alto;
            std::memcpy(&orden_bajo, compactado.indices[bajo], 8);
            std::memcpy(&orden_alto, compactado.indices[alto], 8);
            __m128i orden =
                _mm_add_epi8(_mm_set_epi64x(int64_t(orden_alto), int64_t(orden_bajo)), mitad_alta);
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + g));
            __m128i y = _mm_shuffle_epi8(x, orden);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), y);
            o += compactado.quedan[bajo];
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_unpackhi_epi64(y, y));
            o += compactado.quedan[alto];
        }
        return o;
    }
};
#endif

// The input has room for a block, the next one's first byte (the value of a count at the
// block's end), and the reach of a 64-byte copy from there.
constexpr std::ptrdiff_t margen_entrada = 64 + 1 + 64;
// A block gives at most 32 runs of 63 and its single pixels; a wide store reaches 64 past.
constexpr std::ptrdiff_t margen_salida = 32 * 63 + 64 + 64;

// Decodes the 64-byte block at p into o, from its byte i (1 when the last block's last count
// took this one's first byte as its value), each stretch and run writing over what the last
// wrote past its end. Blocks follow each other every 64 bytes, so that the next one's loads need
// not wait for this one's counts. Where the output is short (`justo`), it stops before the first
// stretch or run whose stores would pass its end, and returns false with p at that byte.
template <typename V, bool justo>
bool decodifica_bloque(const uint8_t*& p, size_t& i, uint8_t*& o, const uint8_t* fin_o) {
    uint64_t tomado = i;  // the bit of a first byte already decoded
    uint64_t c = cuentas(V::altos(p) & ~tomado);
    if constexpr (V::compacta_unos && !justo) {
        if (c && V::solo_unos(p, c)) {
            o = V::compacta(p, c | tomado, o);
            if (c >> 63) *o++ = p[64];
            i = c >> 63;
            p += 64;
            return true;
        }
    }
    for (; c; c &= c - 1) {
        size_t t = size_t(V::primero(c));
        size_t sueltos = t - i, veces = p[t] & 0x3F;
        if (justo && size_t(fin_o - o) < sueltos + 64) break;
        V::tramo(o, p + i, sueltos, p[t + 1], veces);
        o += sueltos + veces;
        i = t + 2;
    }
    if (c || (justo && fin_o - o < 64)) {
        p += i;
        i = 0;
        return false;
    }
    V::copia(o, p + i);
    if (i < 64) o += 64 - i;
    i = i > 64;
    p += 64;
    return true;
}

// Decodes whole blocks while the input has a margin, stopping at a pixel or a count.
template <typename V>
void decodifica_bloques(const uint8_t*& p, const uint8_t* fin, uint8_t*& o, uint8_t* fin_o) {
    size_t i = 0;
    while (fin - p >= margen_entrada && fin_o - o >= margen_salida)
        decodifica_bloque<V, false>(p, i, o, fin_o);
    while (fin - p >= margen_entrada)
        if (!decodifica_bloque<V, true>(p, i, o, fin_o)) return;
    p += i;
}

template <typename V>
void decodifica_con(pc::fichero* f, uint8_t* pixeles) {
    // The stream's position stays in locals while its buffer lasts, as the run time's getc
    // macro keeps it.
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
    uint8_t* o = pixeles;
    uint8_t* fin_o = pixeles + 64000;
    while (o < fin_o) {
        decodifica_bloques<V>(p, fin, o, fin_o);
        if (o == fin_o) break;
        uint8_t b = lee();
        if (b > 192) {
            uint8_t valor = lee();
            std::ptrdiff_t veces = std::min<std::ptrdiff_t>(b & 0x3F, fin_o - o);
            std::memset(o, valor, size_t(veces));
            o += veces;
        } else {
            *o++ = b;
        }
    }
    f->pos = p;
}

#if defined(__x86_64__)
[[gnu::target("avx2,bmi"), gnu::flatten]] void decodifica_avx2(pc::fichero* f, uint8_t* pixeles) {
    decodifica_con<avx2>(f, pixeles);
}
#endif

}  // namespace

bool hay_via_rle(via_rle via) {
#if defined(__x86_64__)
    static const bool con_avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
    return via != via_rle::avx2 || con_avx2;
#else
    return via == via_rle::escalar;
#endif
}

void decodifica_rle_pcx(pc::fichero* f, uint8_t* pixeles, via_rle via) {
    switch (via) {
#if defined(__x86_64__)
        case via_rle::avx2: return decodifica_avx2(f, pixeles);
        case via_rle::sse2: return decodifica_con<sse2>(f, pixeles);
#endif
        default: return decodifica_con<escalar>(f, pixeles);
    }
}

void decodifica_rle_pcx(pc::fichero* f, uint8_t* pixeles) {
    static const via_rle via = hay_via_rle(via_rle::avx2)   ? via_rle::avx2
                               : hay_via_rle(via_rle::sse2) ? via_rle::sse2
                                                            : via_rle::escalar;
    decodifica_rle_pcx(f, pixeles, via);
}
