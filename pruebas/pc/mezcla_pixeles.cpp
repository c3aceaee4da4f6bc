// Two scaled pictures mixed by a weight: each byte of each pixel on its own, rounded to the
// nearest, and nothing outside the rectangle touched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "pc/presentacion/escalado.h"

namespace {

// Checks pc::mezcla_pixeles against a slow reference that mixes each byte in floating point. One
// test runs random pictures with rows longer than the rectangle and compares the whole destination
// buffer with a copy taken before the call, since the mix is written over the first picture. The
// other uses single pixels with results worked out by hand.
uint32_t mezcla_referencia(uint32_t a, uint32_t b, uint32_t peso) {
    uint32_t r = 0;
    for (int k = 0; k < 32; k += 8) {
        double x = double((a >> k) & 0xFF), y = double((b >> k) & 0xFF);
        // Weights run from 0 to 256, and halves round up: 0 and 255 at weight 128 give 127.5, so
        // 128.
        r |= uint32_t(std::floor((x * (256 - peso) + y * peso) / 256 + 0.5)) << k;
    }
    return r;
}

TEST(mezcla_pixeles, cada_byte_redondeado_a_su_peso) {
    // The two row steps differ from each other and from the width, so using one in place of the
    // other shows up as wrong pixels.
    constexpr int ancho = 7, alto = 5, paso = 9, paso_otra = 8;
    constexpr uint32_t margen = 0x5A5A5A5Au;
    std::mt19937 azar(19);
    for (uint32_t peso : {0u, 1u, 64u, 127u, 128u, 129u, 200u, 255u, 256u}) {
        std::vector<uint32_t> pixeles(size_t(paso) * alto, margen), otra(size_t(paso_otra) * alto);
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) pixeles[size_t(y * paso + x)] = uint32_t(azar());
        for (uint32_t& o : otra) o = uint32_t(azar());
        std::vector<uint32_t> antes = pixeles;
        pc::mezcla_pixeles(pixeles.data(), paso, otra.data(), paso_otra, ancho, alto, peso);
        for (int y = 0; y < alto; ++y) {
            // Runs to paso, not ancho, so columns 7 and 8 must still hold the margin.
            for (int x = 0; x < paso; ++x) {
                uint32_t a = antes[size_t(y * paso + x)];
                uint32_t esperado =
                    x < ancho ? mezcla_referencia(a, otra[size_t(y * paso_otra + x)], peso) : a;
                ASSERT_EQ(pixeles[size_t(y * paso + x)], esperado)
                    << "peso " << peso << " at " << x << "," << y;
            }
        }
    }
}

// Half of black and half of white rounds up; the ends are the pictures themselves.
TEST(mezcla_pixeles, extremos_y_mitad) {
    struct caso {
        uint32_t a, b, peso, esperado;
    };
    // At weight 64, 255 against 0 gives 191.25, so 0xBF, and 0 against 255 gives 63.75, so 0x40.
    for (const caso& c : {caso{0x00000000u, 0xFFFFFFFFu, 128, 0x80808080u},
                          caso{0x12345678u, 0x9ABCDEF0u, 0, 0x12345678u},
                          caso{0x12345678u, 0x9ABCDEF0u, 256, 0x9ABCDEF0u},
                          caso{0xFF00FF00u, 0x00FF00FFu, 64, 0xBF40BF40u}}) {
        uint32_t p = c.a;
        pc::mezcla_pixeles(&p, 1, &c.b, 1, 1, 1, c.peso);
        EXPECT_EQ(p, c.esperado) << std::hex << c.a << " " << c.b << " " << std::dec << c.peso;
    }
}

}  // namespace
