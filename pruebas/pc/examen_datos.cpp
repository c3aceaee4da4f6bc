// The host's word on damaged data files: each fault named, and a sound file passes.
#include "pc/entradas/examen_datos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A standard 320 x 200 PCX: every row as runs of 63, 63, 63, 63, 63 and 5 pixels.
std::vector<uint8_t> pcx_entero() {
    // The result has 3297 bytes: 128 of header, 200 rows of 12, a marker and 768 of palette. The
    // sizes are stored as last coordinates, low byte first, so 319 and 199 mean 320 x 200.
    std::vector<uint8_t> f(128, 0);
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8;
    f[8] = 319 & 0xFF, f[9] = 319 >> 8, f[10] = 199;
    f[65] = 1;
    for (int fila = 0; fila < 200; ++fila) {
        // The two top bits mark a run and the low six hold its length, so 63 is the longest. Five
        // of them cover 315 pixels and a run of 5 ends the row at 320.
        for (int i = 0; i < 5; ++i) f.push_back(0xC0 | 63), f.push_back(uint8_t(fila));
        f.push_back(0xC0 | 5), f.push_back(7);
    }
    f.push_back(12);
    f.insert(f.end(), 768, 0x80);
    return f;
}

// An empty answer means no fault. The name matters as much as the bytes, as its extension decides
// which checks apply.
std::string examina(const std::string& nombre, const std::vector<uint8_t>& b) {
    return pc::examina_fichero_datos(nombre, b.data(), b.size());
}

TEST(ExamenDatos, UnFicheroSanoNoTieneFalta) {
    EXPECT_EQ(examina("pres2.pcx", pcx_entero()), "");
    EXPECT_EQ(examina("BROL1.PCX", pcx_entero()), "") << "DOS names in any case";
    // Two bytes of size, 3 x 2, and then exactly six pixels.
    std::vector<uint8_t> sprite{3, 2, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(examina("der.rub", sprite), "");
    EXPECT_EQ(examina("notas.txt", {1, 2, 3}), "") << "only pictures and sprites are judged";
}

TEST(ExamenDatos, CadaFaltaSeNombra) {
    const std::vector<uint8_t> sano = pcx_entero();
    // Each change is made on a fresh copy of the sound file, so the cases do not affect one
    // another.
    auto con = [&](auto cambio) {
        std::vector<uint8_t> b = sano;
        cambio(b);
        return b;
    };
    // The index of the marker before the palette, 3297 - 769 = 2528, which is also the length of
    // the header and pixels alone.
    const size_t pixeles_fin = sano.size() - 769;
    struct caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
        const char* falta;
    };
    // The JPEG and PNG cases are only six bytes long, so the signature has to be judged before the
    // length. The cut at 128 + 2 * 6 * 100 keeps 100 rows, or 32000 pixels, and dropping 300 bytes
    // leaves 468 of the palette.
    const caso casos[] = {
        {"pres2.pcx", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, "is a JPEG picture, not a PCX"},
        {"pres2.pcx", {0x89, 'P', 'N', 'G', 13, 10}, "is a PNG picture, not a PCX"},
        {"pres2.pcx", {10, 5, 1}, "is 3 bytes, shorter than a PCX header"},
        {"pres2.pcx", con([](auto& b) { b[0] = 'x'; }),
         "is not a PCX picture (it does not begin as one)"},
        {"pres2.pcx", con([](auto& b) { b[3] = 1, b[65] = 4; }),
         "is a PCX picture of 1 bits in 4 planes, where the game reads 8 bits in one plane"},
        {"pres2.pcx", con([](auto& b) { b[8] = 0x7F, b[9] = 2, b[10] = 0xDF, b[11] = 1; }),
         "is 640 x 480, where the game reads 320 x 200"},
        {"pres2.pcx",
         {sano.begin(), sano.begin() + 128 + 2 * 6 * 100},
         "ends after 32000 of its 64000 pixels (the rest shows in colour 255)"},
        {"pres2.pcx",
         {sano.begin(), sano.begin() + ptrdiff_t(pixeles_fin)},
         "ends with its pixels, with no palette (every colour shows white)"},
        {"pres2.pcx",
         {sano.begin(), sano.end() - 300},
         "ends 468 bytes into its palette of 768 (the colours it lacks show white)"},
        {"pres2.pcx", con([&](auto& b) { b[pixeles_fin] = 0; }),
         "has no 256-colour palette after its pixels"},
        {"der.rub", {4}, "is 1 byte, shorter than a sprite's size"},
        {"der.rub", {4, 3, 1, 2, 3, 4, 5}, "ends after 5 of the 12 pixels of its 4 x 3 sprite"},
        {"der.rub", {1, 1, 9, 9}, "is 4 bytes, where its 1 x 1 sprite takes 3"},
    };
    // Messages are compared whole, so a change of wording in the examiner has to be made in the
    // table too.
    for (const caso& c : casos) EXPECT_EQ(examina(c.nombre, c.bytes), c.falta) << c.falta;
}

}  // namespace
