// The CRT look on the CPU path: over the scaled picture, the 400 lines with every odd one
// darker by the stated ratio, a soft mask, and the picture's average colour kept.
#include <gtest/gtest.h>

#include <string>

#include "presentacion_prueba.h"

namespace {

using namespace presentacion_prueba;

// The average colour within 1 % of the sharp picture's, whatever the colours.
constexpr double margen_media = 0.01;

struct caso {
    int ancho, alto, ventana_ancho, ventana_alto;
};
const caso casos[] = {
    {320, 200, 960, 720},   {320, 200, 1920, 1080}, {640, 400, 960, 720},
    {640, 400, 1920, 1080}, {320, 200, 1024, 768},  {320, 200, 640, 480},
};

std::string nombre(const caso& c) {
    return std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " in " +
           std::to_string(c.ventana_ancho) + "x" + std::to_string(c.ventana_alto);
}

// Scaled on the CPU, then through the look: the sharp box and the CRT one.
medidas_crt mide(const imagen& i, const caso& c) {
    pc::rectangulo r = pc::rectangulo_4_3(c.ventana_ancho, c.ventana_alto);
    std::vector<uint32_t> nitida = escala_en_cpu(i, c.ventana_ancho, c.ventana_alto, r);
    std::vector<uint32_t> crt = nitida;
    uint32_t* caja = &crt[size_t(r.y) * size_t(c.ventana_ancho) + size_t(r.x)];
    pc::aplica_crt(caja, c.ventana_ancho, r.ancho, r.alto);
    return mide_crt(&nitida[size_t(r.y) * size_t(c.ventana_ancho) + size_t(r.x)], caja,
                    c.ventana_ancho, r.ancho, r.alto);
}

TEST(Crt, LineasImparesMasOscurasPorLaRazon) {
    for (const caso& c : casos) {
        SCOPED_TRACE(nombre(c));
        medidas_crt m = mide(imagen(c.ancho, c.alto, 7, 16, 44), c);
        EXPECT_GT(m.pares, c.ventana_ancho * 50);
        EXPECT_NEAR(m.razon_lineas, pc::oscura_crt, 0.005);
        EXPECT_LT(m.peor_razon, 0.03);
    }
}

TEST(Crt, MediaDelColorSeMantiene) {
    for (auto [minimo, maximo] : {std::pair{16, 44}, {0, 63}, {40, 63}, {63, 63}, {0, 8}}) {
        for (const caso& c : casos) {
            SCOPED_TRACE(nombre(c) + ", components " + std::to_string(minimo) + " to " +
                         std::to_string(maximo));
            medidas_crt m = mide(imagen(c.ancho, c.alto, 11, minimo, maximo), c);
            for (double d : m.desvio_media) EXPECT_LT(std::abs(d), margen_media);
        }
    }
}

// A grey: each column of a triad gives its own colour more, and the triad's average stays.
TEST(Crt, MascaraDeTriadas) {
    const double propia = pc::componente_crt(0.5, true, 1),
                 ajena = pc::componente_crt(0.5, false, 1);
    EXPECT_NEAR(propia / ajena, (1 + pc::mascara_crt) / (1 - pc::mascara_crt / 2), 1e-9);
    EXPECT_NEAR((propia + 2 * ajena) / 3, 0.5 * 2 / (1 + pc::oscura_crt), 1e-9);
    std::vector<uint32_t> gris(size_t(3) * 800, 0xFF808080u);  // two rows a line
    pc::aplica_crt(gris.data(), 3, 3, 800);
    for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        for (int i = 0; i < 3; ++i) {
            double razon = double(componente(gris[size_t(x)], i)) /
                           componente(gris[size_t(x)], x == 0 ? 1 : 0);
            EXPECT_NEAR(razon, x == i ? propia / ajena : 1, 0.01) << "component " << i;
        }
    }
}

// Each row's share of the even lines: within [0, 1], and half the rows' worth in all.
TEST(Crt, ParteClaraDeLasFilas) {
    for (int alto : {200, 240, 400, 720, 768, 1080, 1440, 2160}) {
        double suma = 0;
        for (int y = 0; y < alto; ++y) {
            double p = pc::parte_clara_crt(y, alto);
            ASSERT_TRUE(p >= 0 && p <= 1) << alto << " rows, row " << y;
            suma += p;
        }
        EXPECT_NEAR(suma, alto / 2.0, 1e-6) << alto << " rows";
    }
    EXPECT_EQ(pc::parte_clara_crt(0, 800), 1);  // two rows a line: bright, dark, bright...
    EXPECT_EQ(pc::parte_clara_crt(2, 800), 0);
}

// White stays white: a full beam fills the gap between the lines.
TEST(Crt, BlancoSigueBlanco) {
    std::vector<uint32_t> blanco(size_t(960) * 720, 0xFFFFFFFFu);
    pc::aplica_crt(blanco.data(), 960, 960, 720);
    for (uint32_t p : blanco) ASSERT_EQ(p, 0xFFFFFFFFu);
}

}  // namespace
