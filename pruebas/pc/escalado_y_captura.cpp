// Where the picture goes in a window, and refreshes written as indexed PNG files.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "auxiliares_pc.h"
#include "maquina_prueba.h"
#include "pc/salidas/captura.h"
#include "pc/presentacion/escalado.h"

namespace {

// The checks are EXPECT, so a wrong rectangle reports all four of its values at once. A failure
// points at these lines, not at the caller's, so callers set a SCOPED_TRACE first to say which
// window it was.
void espera_rectangulo(const pc::rectangulo& r, int x, int y, int ancho, int alto) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.ancho, ancho);
    EXPECT_EQ(r.alto, alto);
}

// The table fixes known windows by hand and the sweep then checks the rules on many more. In 1920
// x 1080 the height fills, the width is 1080 * 4 / 3 = 1440, and the 480 columns left over split
// into two bars of 240.
TEST(Escalado, RectanguloCuatroTercios) {
    struct caso {
        int ventana_ancho, ventana_alto;
        int x, y, ancho, alto;
    };
    const caso casos[] = {
        {960, 720, 0, 0, 960, 720},        // exactly 4:3
        {1920, 1080, 240, 0, 1440, 1080},  // wide: bars left and right
        {1366, 768, 171, 0, 1024, 768},
        {800, 1000, 0, 200, 800, 600},  // tall: bars above and below
        {1000, 600, 100, 0, 800, 600},
        {1280, 1024, 0, 32, 1280, 960},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ventana_ancho) + "x" + std::to_string(c.ventana_alto));
        pc::rectangulo r = pc::rectangulo_4_3(c.ventana_ancho, c.ventana_alto);
        espera_rectangulo(r, c.x, c.y, c.ancho, c.alto);
    }
    // Any window: it fits, fills one side, is 4:3 to the pixel and is centred.
    for (int w = 100; w < 2000; w += 37) {
        // Both steps are odd, so the sweep meets even and odd sizes and every way of rounding the
        // bars.
        for (int h = 100; h < 1500; h += 41) {
            pc::rectangulo r = pc::rectangulo_4_3(w, h);
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.ancho <= w && r.y + r.alto <= h);
            ASSERT_TRUE(r.ancho == w || r.alto == h) << w << "x" << h;
            // A pixel of height moves this difference by 4 and one of width by 3, so a limit of 4
            // allows the rounding of one side to a whole pixel and no more.
            ASSERT_LE(std::abs(r.ancho * 3 - r.alto * 4), 4) << w << "x" << h;
            // An odd remainder cannot be split evenly, so one bar may be a pixel wider than the
            // other.
            ASSERT_LE(std::abs(2 * r.x + r.ancho - w), 1);
            ASSERT_LE(std::abs(2 * r.y + r.alto - h), 1);
        }
    }
}

// The height's multiple follows from the width's, so the two grow as a pair. In 1920 x 1080 a 320
// x 200 picture takes 4 across and round(4.8) = 5 down, 1280 x 1000; the next pair, 5 and 6, would
// need 1200 rows.
TEST(Escalado, RectanguloEntero) {
    struct caso {
        int ancho, alto, ventana_ancho, ventana_alto;
        int x, y, r_ancho, r_alto;  // kx, ky = kx * 1.2 rounded
    };
    const caso casos[] = {
        {320, 200, 1920, 1080, 320, 40, 1280, 1000},  // 4 x 5
        {320, 200, 960, 720, 160, 160, 640, 400},     // 3 x 4 does not fit: 2 x 2
        {320, 200, 960, 800, 0, 0, 960, 800},         // 3 x 4 just fits
        {320, 200, 2560, 1440, 320, 20, 1920, 1400},  // 6 x 7
        {320, 200, 1600, 1200, 0, 0, 1600, 1200},     // 5 x 6: exactly 4:3
        {640, 400, 1920, 1080, 320, 140, 1280, 800},  // text screen, 2 x 2
        {320, 200, 640, 400, 0, 0, 640, 400},
        {320, 200, 400, 300, 40, 50, 320, 200},  // 1 x 1
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " in " +
                     std::to_string(c.ventana_ancho) + "x" + std::to_string(c.ventana_alto));
        pc::rectangulo r = pc::rectangulo_entero(c.ancho, c.alto, c.ventana_ancho, c.ventana_alto);
        espera_rectangulo(r, c.x, c.y, c.r_ancho, c.r_alto);
    }
    // Whole multiples always, and the next larger pair would not fit.
    for (int w = 320; w < 3000; w += 53) {
        // The sweep starts at 320 x 200, the smallest window that holds the picture once, so a
        // multiple of at least 1 is expected throughout.
        for (int h = 200; h < 2000; h += 47) {
            pc::rectangulo r = pc::rectangulo_entero(320, 200, w, h);
            ASSERT_EQ(r.ancho % 320, 0);
            ASSERT_EQ(r.alto % 200, 0);
            int kx = r.ancho / 320, ky = r.alto / 200;
            ASSERT_EQ(ky, int(std::lround(1.2 * kx))) << w << "x" << h;
            ASSERT_TRUE(r.ancho <= w && r.alto <= h);
            int siguiente = int(std::lround(1.2 * (kx + 1)));
            // This also rejects an empty rectangle: with kx = 0 the next pair is 1 x 1, which fits
            // in every window of the sweep.
            ASSERT_TRUE(320 * (kx + 1) > w || 200 * siguiente > h) << w << "x" << h;
        }
    }
}

TEST(CapturaPng, EscribeUnPngIndexado) {
    aux_pc::directorio_temporal dir;
    constexpr int ancho = 37, alto = 11;  // odd sizes, to catch row strides
    std::vector<uint8_t> indices(ancho * alto);
    // 7 shares no factor with 256, so the 407 pixels go through all 256 indices, the highest
    // included.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7 % 256);
    uint8_t paleta[256][3];
    // Each channel follows its own formula, so red, green and blue written in the wrong order
    // would show.
    for (int i = 0; i < 256; ++i)
        paleta[i][0] = uint8_t(i), paleta[i][1] = uint8_t(255 - i), paleta[i][2] = uint8_t(i * 3);
    std::string error;
    ASSERT_TRUE(pc::escribe_png_indexado(dir / "a.png", ancho, alto, indices.data(), paleta, error))
        << error;
    aux_pc::png_leido png = aux_pc::lee_png(dir / "a.png");
    ASSERT_TRUE(png.valido);
    EXPECT_EQ(png.ancho, ancho);
    EXPECT_EQ(png.alto, alto);
    EXPECT_EQ(png.profundidad, 8);
    EXPECT_EQ(png.tipo, PNG_COLOR_TYPE_PALETTE);
    // The vectors must match in length too: 407 bytes, with no padding between rows.
    EXPECT_EQ(png.indices, indices);
    ASSERT_EQ(png.paleta.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const png_color& c = png.paleta[size_t(i)];
        EXPECT_EQ(c.red, paleta[i][0]);
        EXPECT_EQ(c.green, paleta[i][1]);
        EXPECT_EQ(c.blue, paleta[i][2]);
    }
    // The temporary the file was written under (.a.png.XXXXXX) is gone: the folder holds the
    // picture alone.
    std::vector<std::string> hay;
    for (const auto& e : std::filesystem::directory_iterator(dir.ruta()))
        hay.push_back(e.path().filename().string());
    EXPECT_EQ(hay, std::vector<std::string>{"a.png"});

    // A directory that is not there: false, with the path in the reason.
    error.clear();
    // The reason is emptied first, so the text looked at below can only come from this call.
    EXPECT_FALSE(
        pc::escribe_png_indexado(dir / "no/b.png", ancho, alto, indices.data(), paleta, error));
    EXPECT_NE(error.find(dir / "no/b.png"), std::string::npos) << error;
}

// The sink gets a folder of its own and the range 3 to 5, both ends included. The fixture keeps
// ownership and registers only a raw pointer. Members are destroyed in reverse order, so captura
// goes before dir and must stay declared after it.
class CapturaRefrescos : public MaquinaPrueba {
  protected:
    void SetUp() override {
        MaquinaPrueba::SetUp();
        std::string error;
        captura = pc::crea_captura(dir.ruta(), 3, 5, error);
        // A fatal failure in SetUp makes the framework skip the test's body, so the tests use
        // captura without checking it for null.
        ASSERT_TRUE(captura) << error;
        pc::registra_sumidero(captura.get());
    }
    aux_pc::directorio_temporal dir;
    std::unique_ptr<pc::sumidero> captura;
};

TEST_F(CapturaRefrescos, ElRefrescoConLaPaletaDelDac) {
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    // One write of the index is enough for the 768 bytes that follow, since the DAC moves to the
    // next register after each blue. All three values stay within 0 to 63, so none loses bits on
    // the way in.
    pc::escribe_puerto(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        pc::escribe_puerto(0x3C9, uint8_t(i % 64));
        pc::escribe_puerto(0x3C9, uint8_t(63 - i % 64));
        pc::escribe_puerto(0x3C9, uint8_t(i / 4));
    }
    std::vector<uint8_t> imagen(64000);
    // Each row starts one index higher than the row above, so a repeated or misplaced row would
    // not compare equal.
    for (size_t i = 0; i < imagen.size(); ++i) imagen[i] = uint8_t(i % 320 + i / 320);
    pc::copia_a_memoria(0xA000, 0, imagen.data(), 64000);

    // 5 is the last number of the fixture's range, and it also gives the file its name.
    ASSERT_TRUE(pc::reparte_cuadro(5));
    ASSERT_TRUE(captura->completa()) << "the pictures are written off the machine's thread";
    aux_pc::png_leido png = aux_pc::lee_png(dir / "000005.png");
    ASSERT_TRUE(png.valido);
    EXPECT_EQ(png.ancho, 320);
    EXPECT_EQ(png.alto, 200);
    EXPECT_EQ(png.indices, imagen);
    ASSERT_EQ(png.paleta.size(), 256u);
    // The DAC's 6-bit levels reach the file scaled to 8 bits and rounded: 32 becomes 129.52, so
    // 130, where a plain shift by two would give 128.
    auto ocho = [](int c) { return int(std::lround(c * 255.0 / 63.0)); };
    for (int i = 0; i < 256; ++i) {
        const png_color& c = png.paleta[size_t(i)];
        EXPECT_EQ(c.red, ocho(i % 64)) << "register " << i;
        EXPECT_EQ(c.green, ocho(63 - i % 64)) << "register " << i;
        EXPECT_EQ(c.blue, ocho(i / 4)) << "register " << i;
    }
}

TEST_F(CapturaRefrescos, SoloLosRefrescosDelRango) {
    // One nanosecond past refresh 8 leaves three refreshes on each side of the captured range to
    // be checked as absent.
    pc::avanza_hasta(pc::momento_refresco(8) + 1);
    // This has to come before the folder is looked at, or a file not yet written could pass for
    // one left out.
    ASSERT_TRUE(captura->completa());
    for (int k = 0; k <= 8; ++k) {
        char nombre[16];
        snprintf(nombre, sizeof nombre, "%06d.png", k);
        EXPECT_EQ(std::filesystem::exists(dir / nombre), k >= 3 && k <= 5) << nombre;
    }
    // The text screen, as DAC indices at 640 x 400.
    aux_pc::png_leido png = aux_pc::lee_png(dir / "000004.png");
    ASSERT_TRUE(png.valido);
    EXPECT_EQ(png.ancho, 640);
    EXPECT_EQ(png.alto, 400);
}

}  // namespace
