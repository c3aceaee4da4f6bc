// The CRT look on the CPU: one pass over the scaled picture, through tables of the 256 levels.
#include "pc/ventana/crt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace pc {

namespace {

// How much of [0, t) lies on even lines, the lines [2n, 2n + 1).
double largo_claro(double t) {
    double pares = std::floor(t / 2);
    return pares + std::min(t - 2 * pares, 1.0);
}

// Each level through the look, for a pixel of the component's own column and of another.
struct tabla_fila {
    double clara;
    uint8_t propia[256], ajena[256];
};

void llena(tabla_fila& t) {
    for (int c = 0; c < 256; ++c) {
        t.propia[c] = uint8_t(std::lround(255 * componente_crt(c / 255.0, true, t.clara)));
        t.ajena[c] = uint8_t(std::lround(255 * componente_crt(c / 255.0, false, t.clara)));
    }
}

}  // namespace

double parte_clara_crt(int y, int alto) {
    double desde = double(y) * lineas_crt / alto, hasta = double(y + 1) * lineas_crt / alto;
    return (largo_claro(hasta) - largo_claro(desde)) / (hasta - desde);
}

// The mask first, then the line: each keeps the average (its triad's, the pair of lines'),
// and neither takes a component past 1.
double componente_crt(double c, bool propia, double clara) {
    double a = c > 0 ? std::min(mascara_crt, (1 - c) / c) : mascara_crt;
    double m = c * (propia ? 1 + a : 1 - a / 2);
    double brillante = std::min(1.0, m * 2 / (1 + oscura_crt)), oscura = 2 * m - brillante;
    return clara * brillante + (1 - clara) * oscura;
}

void aplica_crt(uint32_t* pixeles, int paso, int ancho, int alto, canales orden) {
    // Rows of the same share have the same tables: a few dozen at most for any height.
    std::vector<tabla_fila> tablas;
    std::vector<size_t> de_fila(size_t(std::max(alto, 0)));
    for (int y = 0; y < alto; ++y) {
        double clara = parte_clara_crt(y, alto);
        auto igual = [&](const tabla_fila& t) { return std::abs(t.clara - clara) < 1e-9; };
        auto t = std::find_if(tablas.begin(), tablas.end(), igual);
        if (t == tablas.end()) {
            tablas.push_back({clara, {}, {}});
            llena(tablas.back());
            t = tablas.end() - 1;
        }
        de_fila[size_t(y)] = size_t(t - tablas.begin());
    }
    const int rojo = orden.rojo, verde = orden.verde, azul = orden.azul;
    const uint32_t fuera = ~((0xFFu << rojo) | (0xFFu << verde) | (0xFFu << azul));
    // One pixel through the tables of its column's red, green and blue.
    auto pasa = [&](uint32_t& p, const uint8_t* r, const uint8_t* g, const uint8_t* b) {
        p = (p & fuera) | uint32_t(r[(p >> rojo) & 0xFF]) << rojo |
            uint32_t(g[(p >> verde) & 0xFF]) << verde | uint32_t(b[(p >> azul) & 0xFF]) << azul;
    };
    for (int y = 0; y < alto; ++y) {
        const tabla_fila& t = tablas[de_fila[size_t(y)]];
        const uint8_t *propia = t.propia, *ajena = t.ajena;
        uint32_t* fila = pixeles + size_t(y) * size_t(paso);
        // A triad at a time: red's own column, green's, blue's.
        static_assert(columnas_mascara_crt == 3);
        int x = 0;
        for (; x + 3 <= ancho; x += 3) {
            pasa(fila[x], propia, ajena, ajena);
            pasa(fila[x + 1], ajena, propia, ajena);
            pasa(fila[x + 2], ajena, ajena, propia);
        }
        if (x < ancho) pasa(fila[x], propia, ajena, ajena);
        if (x + 1 < ancho) pasa(fila[x + 1], ajena, propia, ajena);
    }
}

}  // namespace pc
