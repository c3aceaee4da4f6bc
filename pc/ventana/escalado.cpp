#include "pc/ventana/escalado.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {

inline uint32_t mezcla(uint32_t a, uint32_t b, uint32_t peso) {
    uint32_t rb = ((a & 0xFF00FF) * (256 - peso) + (b & 0xFF00FF) * peso) >> 8;
    uint32_t g = ((a & 0x00FF00) * (256 - peso) + (b & 0x00FF00) * peso) >> 8;
    return 0xFF000000u | (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

void escalador::escala(const uint32_t* origen, int ancho, int alto, uint32_t* destino, int paso,
                       int ancho_destino, int alto_destino) {
    if (ancho != ancho_ || alto != alto_ || ancho_destino != ancho_destino_ ||
        alto_destino != alto_destino_) {
        ancho_ = ancho, alto_ = alto, ancho_destino_ = ancho_destino, alto_destino_ = alto_destino;
        columnas_ = prepara_eje(ancho, ancho_destino);
        filas_ = prepara_eje(alto, alto_destino);
        anchas_.resize(size_t(alto) * size_t(ancho_destino));
    }
    const size_t w = size_t(ancho_destino);
    for (int y = 0; y < alto; ++y) {
        const uint32_t* fila = origen + size_t(y) * size_t(ancho);
        uint32_t* ancha = &anchas_[size_t(y) * w];
        for (size_t x = 0; x < w; ++x) {
            int a = columnas_.fuente[x];
            uint16_t p = columnas_.peso[x];
            ancha[x] = p ? mezcla(fila[a], fila[a + 1], p) : fila[a];
        }
    }
    for (int y = 0; y < alto_destino; ++y) {
        int a = filas_.fuente[size_t(y)];
        uint16_t p = filas_.peso[size_t(y)];
        uint32_t* salida = destino + size_t(y) * size_t(paso);
        const uint32_t* arriba = &anchas_[size_t(a) * w];
        if (!p) {
            std::memcpy(salida, arriba, w * 4);
        } else {
            const uint32_t* abajo = arriba + w;
            for (size_t x = 0; x < w; ++x) salida[x] = mezcla(arriba[x], abajo[x], p);
        }
    }
}

}  // namespace pc
