// The scaler takes palette indices and a colour table, or the pixels themselves: it must give,
// pixel for pixel, what scaling the picture already through the table gave, by every via the
// processor runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pc/presentacion/escalado.h"

namespace {

// The reference: a plain scaler over a picture already in colour, all the rows scaled
// across first and then blended down.
uint32_t mezcla_referencia(uint32_t a, uint32_t b, uint32_t peso) {
    uint32_t rb = ((a & 0xFF00FF) * (256 - peso) + (b & 0xFF00FF) * peso) >> 8;
    uint32_t g = ((a & 0x00FF00) * (256 - peso) + (b & 0x00FF00) * peso) >> 8;
    return 0xFF000000u | (rb & 0xFF00FF) | (g & 0x00FF00);
}

void escala_referencia(const uint32_t* origen, int ancho, int alto, uint32_t* destino, int paso,
                       int ancho_destino, int alto_destino) {
    pc::eje_escalado columnas = pc::prepara_eje(ancho, ancho_destino);
    pc::eje_escalado filas = pc::prepara_eje(alto, alto_destino);
    const size_t w = size_t(ancho_destino);
    std::vector<uint32_t> anchas(size_t(alto) * w);
    for (int y = 0; y < alto; ++y) {
        const uint32_t* fila = origen + size_t(y) * size_t(ancho);
        for (size_t x = 0; x < w; ++x) {
            int a = columnas.fuente[x];
            uint16_t p = columnas.peso[x];
            anchas[size_t(y) * w + x] = p ? mezcla_referencia(fila[a], fila[a + 1], p) : fila[a];
        }
    }
    for (int y = 0; y < alto_destino; ++y) {
        const uint32_t* arriba = &anchas[size_t(filas.fuente[size_t(y)]) * w];
        uint16_t p = filas.peso[size_t(y)];
        uint32_t* salida = destino + size_t(y) * size_t(paso);
        for (size_t x = 0; x < w; ++x)
            salida[x] = p ? mezcla_referencia(arriba[x], arriba[x + w], p) : arriba[x];
    }
}

struct caso {
    int ancho, alto, ancho_destino, alto_destino;
};

// Windows of scale 1 to 6, wide, tall and odd ones, with the 4:3 rectangle and the whole
// multiples in each, for the graphics and the text screen; then odd sizes, one where some
// pixels take all of the next (a weight of 256), and windows smaller than the picture.
std::vector<caso> casos() {
    const int ventanas[][2] = {{320, 240},   {640, 480},   {960, 720},  {1280, 960}, {1600, 1200},
                               {1920, 1440}, {1920, 1080}, {1366, 768}, {800, 1000}, {333, 251}};
    const int fuentes[][2] = {{320, 200}, {640, 400}};
    std::vector<caso> c;
    for (const auto& v : ventanas) {
        for (const auto& f : fuentes) {
            pc::rectangulo r = pc::rectangulo_4_3(v[0], v[1]);
            c.push_back({f[0], f[1], r.ancho, r.alto});
            r = pc::rectangulo_entero(f[0], f[1], v[0], v[1]);
            c.push_back({f[0], f[1], r.ancho, r.alto});
        }
    }
    const caso otros[] = {{37, 11, 101, 53},    {37, 11, 37, 11},     {1, 1, 5, 3},
                          {3, 2, 11, 9},        {320, 200, 488, 232}, {37, 11, 20, 7},
                          {320, 200, 200, 150}, {640, 400, 321, 241}};
    c.insert(c.end(), std::begin(otros), std::end(otros));
    return c;
}

std::string nombre(pc::via_escalado via) {
    switch (via) {
        case pc::via_escalado::plana: return "plain";
        case pc::via_escalado::sse2: return "SSE2";
        case pc::via_escalado::avx2: return "AVX2";
    }
    return "?";
}

TEST(EscaladoIndices, ComoElEscaladoDeLaImagenEnColor) {
    std::mt19937 azar(20241);
    // Random tables, and in the second one every entry opaque, as the backends make them.
    std::vector<uint32_t> tablas[2];
    for (std::vector<uint32_t>& t : tablas)
        for (int i = 0; i < 256; ++i) t.push_back(uint32_t(azar()));
    for (uint32_t& p : tablas[1]) p |= 0xFF000000u;

    for (pc::via_escalado via :
         {pc::via_escalado::plana, pc::via_escalado::sse2, pc::via_escalado::avx2}) {
        if (!pc::admite_via(via)) {
            printf("the %s via is not run: this build or processor lacks it\n",
                   nombre(via).c_str());
            continue;
        }
        pc::escalador escalador(via);  // one for all the sizes, and two pictures of each
        for (const caso& c : casos()) {
            const int paso = c.ancho_destino + 3;  // rows further apart than they are wide
            for (const std::vector<uint32_t>& tabla : tablas) {
                SCOPED_TRACE(nombre(via) + ": " + std::to_string(c.ancho) + "x" +
                             std::to_string(c.alto) + " to " + std::to_string(c.ancho_destino) +
                             "x" + std::to_string(c.alto_destino) +
                             (&tabla == &tablas[0] ? ", any alpha" : ", opaque"));
                std::vector<uint8_t> indices(size_t(c.ancho) * size_t(c.alto));
                for (uint8_t& i : indices) i = uint8_t(azar());
                std::vector<uint32_t> color(indices.size());
                for (size_t i = 0; i < indices.size(); ++i) color[i] = tabla[indices[i]];

                // Around the rectangle, a row and the stride's gap that must stay untouched.
                size_t tamano = size_t(c.alto_destino + 2) * size_t(paso);
                std::vector<uint32_t> esperada(tamano, 0x12345678u);
                escala_referencia(color.data(), c.ancho, c.alto, esperada.data() + paso, paso,
                                  c.ancho_destino, c.alto_destino);
                // From the indices, then from the pixels through the same scaler, as the page
                // gives them.
                for (bool de_pixeles : {false, true}) {
                    SCOPED_TRACE(de_pixeles ? "from the pixels" : "from the indices");
                    std::vector<uint32_t> dada(tamano, 0x12345678u);
                    if (de_pixeles)
                        escalador.escala(color.data(), c.ancho, c.alto, dada.data() + paso, paso,
                                         c.ancho_destino, c.alto_destino);
                    else
                        escalador.escala(indices.data(), c.ancho, c.alto, tabla.data(),
                                         dada.data() + paso, paso, c.ancho_destino, c.alto_destino);
                    size_t i = 0;
                    while (i < tamano && dada[i] == esperada[i]) ++i;
                    ASSERT_EQ(i, tamano) << "first difference at x " << int(i % size_t(paso))
                                         << ", y " << int(i / size_t(paso)) - 1 << ": " << std::hex
                                         << dada[i] << " for " << esperada[i];
                }
            }
        }
    }
}

// Every via, and the one the scaler picks by itself, gives the plain via's picture on every
// size of the table: one the processor lacks falls back to the plain one.
TEST(EscaladoIndices, LasVias) {
    std::mt19937 azar(977);
    uint32_t tabla[256];
    for (uint32_t& p : tabla) p = uint32_t(azar()) | 0xFF000000u;
    pc::escalador plano(pc::via_escalado::plana);
    for (pc::via_escalado via : {pc::via_escalado::sse2, pc::via_escalado::avx2, pc::elige_via()}) {
        pc::escalador otro(via);
        for (const caso& c : casos()) {
            SCOPED_TRACE(nombre(via) + (pc::admite_via(via) ? "" : " (not run here)") + ": " +
                         std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " to " +
                         std::to_string(c.ancho_destino) + "x" + std::to_string(c.alto_destino));
            std::vector<uint8_t> indices(size_t(c.ancho) * size_t(c.alto));
            for (uint8_t& i : indices) i = uint8_t(azar());
            size_t tamano = size_t(c.ancho_destino) * size_t(c.alto_destino);
            std::vector<uint32_t> esperada(tamano), dada(tamano);
            plano.escala(indices.data(), c.ancho, c.alto, tabla, esperada.data(), c.ancho_destino,
                         c.ancho_destino, c.alto_destino);
            otro.escala(indices.data(), c.ancho, c.alto, tabla, dada.data(), c.ancho_destino,
                        c.ancho_destino, c.alto_destino);
            ASSERT_EQ(dada, esperada);
        }
    }
}

}  // namespace
