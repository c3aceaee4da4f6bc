// Helpers of the presentation's tests, on the CPU and on the GPU: pictures of palette
// indices, the CPU's scaling of them into a window, and what the CRT look must show.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/cuadro_propio.h"
#include "pc/ventana/crt.h"
#include "pc/presentacion/escalado.h"

namespace presentacion_prueba {

// A picture of random indices over a random DAC whose components lie in [minimo, maximo].
struct imagen : pc::cuadro_propio {
    imagen(int w, int h, uint32_t semilla, int minimo = 0, int maximo = 63) {
        ancho = w, alto = h;
        indices.resize(size_t(w) * size_t(h));
        std::mt19937 azar(semilla);
        std::uniform_int_distribution<int> indice(0, 255), componente(minimo, maximo);
        for (uint8_t& i : indices) i = uint8_t(indice(azar));
        for (auto& color : dac)
            for (uint8_t& c : color) c = uint8_t(componente(azar));
    }
    pc::cuadro cuadro() const { return vista(); }
};

// The picture as the CPU path draws it in an `ancho` x `alto` window: black margins, 0xAARRGGBB.
inline std::vector<uint32_t> escala_en_cpu(const imagen& i, int ancho, int alto,
                                           const pc::rectangulo& r) {
    uint32_t tabla[256];
    pc::tabla_pixeles(i.dac, pc::formato_argb, tabla);
    std::vector<uint32_t> v(size_t(ancho) * size_t(alto), 0xFF000000u);
    pc::escalador e;
    e.escala(i.indices.data(), i.ancho, i.alto, tabla,
             &v[size_t(r.y) * size_t(ancho) + size_t(r.x)], ancho, r.ancho, r.alto);
    return v;
}

inline int componente(uint32_t p, int i) { return int((p >> (16 - 8 * i)) & 0xFF); }

// The window pixel at the centre of each source pixel's block in the box `r`.
template <class F>
void por_centros(const imagen& i, const pc::rectangulo& r, F f) {
    for (int y = 0; y < i.alto; ++y)
        for (int x = 0; x < i.ancho; ++x)
            f(r.x + int((x + 0.5) * r.ancho / i.ancho), r.y + int((y + 0.5) * r.alto / i.alto));
}

// The CRT look measured against the sharp picture it was made from, both the box's pixels of
// a window whose rows are `paso` apart.
struct medidas_crt {
    double razon_lineas = 0;      // odd lines against even ones, over the whole box
    double peor_razon = 0;        // the farthest of one pixel's from oscura_crt
    double desvio_media[3] = {};  // each component's average, relative to the sharp one's
    int pares = 0;                // pixels measured for the ratio
};

// The ratio is taken at the rows wholly on one line, pairing each odd line's row with its even
// neighbour's, at components whose bright line is not full (where a bright beam fills the gap).
inline medidas_crt mide_crt(const uint32_t* nitida, const uint32_t* crt, int paso, int ancho,
                            int alto) {
    medidas_crt m;
    std::vector<int> fila_de_linea(pc::lineas_crt, -1);
    for (int y = 0; y < alto; ++y) {
        int desde = y * pc::lineas_crt / alto, hasta = ((y + 1) * pc::lineas_crt - 1) / alto;
        if (desde == hasta) fila_de_linea[size_t(desde)] = y;  // the row wholly on that line
    }
    double suma_oscura = 0, suma_clara = 0;
    for (int n = 1; n < pc::lineas_crt; n += 2) {
        int yo = fila_de_linea[size_t(n)], yc = fila_de_linea[size_t(n - 1)];
        if (yo < 0 || yc < 0) continue;
        for (int x = 0; x < ancho; ++x) {
            size_t o = size_t(yo) * size_t(paso) + size_t(x),
                   c = size_t(yc) * size_t(paso) + size_t(x);
            for (int i = 0; i < 3; ++i) {
                int no = componente(nitida[o], i), nc = componente(nitida[c], i);
                if (no < 64 || nc < 64 || no > 180 || nc > 180) continue;
                double go = double(componente(crt[o], i)) / no,
                       gc = double(componente(crt[c], i)) / nc;
                suma_oscura += go, suma_clara += gc, ++m.pares;
                m.peor_razon = std::max(m.peor_razon, std::abs(go / gc - pc::oscura_crt));
            }
        }
    }
    m.razon_lineas = suma_clara > 0 ? suma_oscura / suma_clara : 0;
    double antes[3] = {}, despues[3] = {};
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            for (int i = 0; i < 3; ++i) {
                size_t p = size_t(y) * size_t(paso) + size_t(x);
                antes[i] += componente(nitida[p], i), despues[i] += componente(crt[p], i);
            }
    for (int i = 0; i < 3; ++i) m.desvio_media[i] = despues[i] / antes[i] - 1;
    return m;
}

}  // namespace presentacion_prueba
