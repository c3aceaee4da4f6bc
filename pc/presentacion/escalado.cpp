// The sharp scaling of the window's CPU path and of the page's 2D canvas: the 4:3 box, each
// axis's weights, and the rows scaled.
#include "pc/presentacion/escalado.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "pc/presentacion/escalado_filas.h"

namespace pc {

rectangulo rectangulo_4_3(int ancho_ventana, int alto_ventana) {
    int ancho = ancho_ventana, alto = ancho_ventana * 3 / 4;
    if (alto > alto_ventana) alto = alto_ventana, ancho = alto_ventana * 4 / 3;
    return {(ancho_ventana - ancho) / 2, (alto_ventana - alto) / 2, ancho, alto};
}

rectangulo rectangulo_entero(int ancho, int alto, int ancho_ventana, int alto_ventana) {
    int kx = 1, ky = 1;
    for (int k = 2;; ++k) {
        int k_alto = int(std::lround(1.2 * k));
        if (ancho * k > ancho_ventana || alto * k_alto > alto_ventana) break;
        kx = k, ky = k_alto;
    }
    int w = ancho * kx, h = alto * ky;
    return {(ancho_ventana - w) / 2, (alto_ventana - h) / 2, w, h};
}

// The source is first blown up k times (k the smallest whole multiple that reaches the
// destination); each destination pixel then covers a stretch of at most two blown-up source
// pixels and takes them in proportion. Shrinking below the source falls back to nearest.
eje_escalado prepara_eje(int origen, int destino) {
    eje_escalado e;
    e.fuente.resize(size_t(destino));
    e.peso.resize(size_t(destino));
    int k = std::max(1, (destino + origen - 1) / origen);
    double largo = double(k) * origen / destino;  // the footprint, in blown-up pixels
    for (int x = 0; x < destino; ++x) {
        double desde = x * largo, hasta = desde + largo;
        int a = std::min(origen - 1, int(desde / k));
        double frontera = double(a + 1) * k;
        e.fuente[size_t(x)] = a;
        e.peso[size_t(x)] = 0;
        if (largo <= k && hasta > frontera + 1e-9 && a + 1 < origen)
            e.peso[size_t(x)] = uint16_t(std::lround((hasta - frontera) / largo * 256));
    }
    return e;
}

bool admite_via(via_escalado via) {
    switch (via) {
        case via_escalado::plana: return true;
#if defined(__x86_64__)
        case via_escalado::sse2: return true;
        case via_escalado::avx2: return __builtin_cpu_supports("avx2");
#endif
        default: return false;
    }
}

via_escalado elige_via() {
    for (via_escalado via : {via_escalado::avx2, via_escalado::sse2})
        if (admite_via(via)) return via;
    return via_escalado::plana;
}

escalador::escalador(via_escalado via) : via_(admite_via(via) ? via : via_escalado::plana) {}

void escalador::prepara(int ancho, int alto, int ancho_destino, int alto_destino) {
    ancho_ = ancho, alto_ = alto, ancho_destino_ = ancho_destino, alto_destino_ = alto_destino;
    columnas_ = prepara_eje(ancho, ancho_destino);
    filas_ = prepara_eje(alto, alto_destino);
    pesos_.resize(columnas_.peso.size());
    for (size_t x = 0; x < pesos_.size(); ++x) pesos_[x] = columnas_.peso[x] * 0x10001u;
    colores_.assign(size_t(ancho) + 8, 0);
    anchas_.resize(2 * size_t(ancho_destino));
    ensancha_ = ensancha_fila_plana, mezcla_ = mezcla_filas_plana;
#if defined(__x86_64__)
    if (via_ != via_escalado::plana) ensancha_ = ensancha_fila_sse2, mezcla_ = mezcla_filas_sse2;
    if (via_ == via_escalado::avx2) {
        mezcla_ = mezcla_filas_avx2;
        if (ancho_destino >= ancho) ensancha_ = ensancha_fila_avx2;
    }
#endif
}

// The source rows are scaled across as the destination rows need them, into two rows that stay
// in the cache; a destination row that blends nothing is a copy of one of them.
void escalador::escala(const uint8_t* indices, int ancho, int alto, const uint32_t tabla[256],
                       uint32_t* destino, int paso, int ancho_destino, int alto_destino) {
    indices_ = indices, tabla_ = tabla, pixeles_ = nullptr;
    escala_filas(ancho, alto, destino, paso, ancho_destino, alto_destino);
}

void escalador::escala(const uint32_t* pixeles, int ancho, int alto, uint32_t* destino, int paso,
                       int ancho_destino, int alto_destino) {
    indices_ = nullptr, tabla_ = nullptr, pixeles_ = pixeles;
    escala_filas(ancho, alto, destino, paso, ancho_destino, alto_destino);
}

void escalador::escala_filas(int ancho, int alto, uint32_t* destino, int paso, int ancho_destino,
                             int alto_destino) {
    if (ancho != ancho_ || alto != alto_ || ancho_destino != ancho_destino_ ||
        alto_destino != alto_destino_)
        prepara(ancho, alto, ancho_destino, alto_destino);
    hechas_[0] = hechas_[1] = -1;
    const size_t w = size_t(ancho_destino_);
    for (int y = 0; y < alto_destino_; ++y) {
        int a = filas_.fuente[size_t(y)];
        uint16_t p = filas_.peso[size_t(y)];
        uint32_t* salida = destino + size_t(y) * size_t(paso);
        const uint32_t* arriba = fila_ancha(a);
        if (!p)
            std::memcpy(salida, arriba, w * 4);
        else
            mezcla_(arriba, fila_ancha(a + 1), p, w, salida);
    }
}

// The row through the table, or as it is, where the vias may read past its end.
const uint32_t* escalador::fila_ancha(int y) {
    uint32_t* ancha = &anchas_[size_t(y & 1) * size_t(ancho_destino_)];
    if (hechas_[y & 1] == y) return ancha;
    hechas_[y & 1] = y;
    if (pixeles_) {
        std::memcpy(colores_.data(), pixeles_ + size_t(y) * size_t(ancho_), size_t(ancho_) * 4);
    } else {
        const uint8_t* fila = indices_ + size_t(y) * size_t(ancho_);
        // Four indices a read: half the time of one at a time.
        static_assert(std::endian::native == std::endian::little);
        int x = 0;
        for (; x + 4 <= ancho_; x += 4) {
            uint32_t cuatro;
            std::memcpy(&cuatro, fila + x, 4);
            uint32_t* c = &colores_[size_t(x)];
            c[0] = tabla_[cuatro & 0xFF], c[1] = tabla_[(cuatro >> 8) & 0xFF];
            c[2] = tabla_[(cuatro >> 16) & 0xFF], c[3] = tabla_[cuatro >> 24];
        }
        for (; x < ancho_; ++x) colores_[size_t(x)] = tabla_[fila[x]];
    }
    ensancha_(colores_.data(), columnas_.fuente.data(), pesos_.data(), size_t(ancho_destino_),
              ancha);
    return ancha;
}

}  // namespace pc
