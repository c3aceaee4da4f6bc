// The mouse operations and the BIOS key read over the machine's drivers (brol2's build).
#ifndef GRAFICOS_BROL1

#include "pc/controladores/raton.h"

#include <vector>

#include "graficos/graficos.h"
#include "maquina_prueba.h"
#include "pc/configuracion/opciones.h"
#include "pc/hardware/teclado.h"
#include "pc/hardware/vga.h"

namespace {

using Raton = MaquinaPrueba;

// Drives the mouse calls and the key read by putting input into the simulated machine, directly or
// through a timed script, and reads the outcome back through the library. The fixture starts a
// fresh machine before each test, and a test that needs other settings starts it again. Tests of
// clicks, position and cursor call raton_ini first. The cursor is looked for in the scanned
// picture, since video memory does not hold it.
TEST_F(Raton, ObtTeclaDaElCaracter) {
    pc::teclado().recibe(0x1E, false, true);  // a
    pc::teclado().recibe(0x1E, false, false);
    EXPECT_EQ(obt_tecla(), 97);
    // Keys without a character read as 0. The F1 read below would give 72 if the scan code of Up
    // were left behind.
    pc::teclado().recibe(0x48, true, true);  // Up, of the cursor block
    EXPECT_EQ(obt_tecla(), 0);
    pc::teclado().recibe(0x3B, false, true);  // F1
    EXPECT_EQ(obt_tecla(), 0);
}

TEST_F(Raton, RatonIniConYSinDriver) {
    EXPECT_EQ(raton_ini(), 1);
    pc::configuracion conf;
    conf.raton = false;
    arranca(conf);
    EXPECT_EQ(raton_ini(), 0);
}

TEST_F(Raton, ClickSoloConUnBotonSolo) {
    raton_ini();
    struct caso {
        uint16_t botones;
        int16_t click;
    };
    // Bit 0 is the left button and bit 1 the right. Either alone counts as a click, but 3 (both)
    // and 5 (left with a third) do not.
    for (caso c : {caso{0, 0}, caso{1, 1}, caso{2, 1}, caso{3, 0}, caso{4, 0}, caso{5, 0}}) {
        pc::raton().botones = c.botones;
        EXPECT_EQ(click(), c.click) << c.botones;
    }
}

TEST_F(Raton, PosicionarYLeerLaPosicion) {
    raton_ini();
    posicionar_raton(100, 50);
    int16_t x = -1, y = -1;
    posicion_raton(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    posicionar_raton(900, -4);  // kept inside the driver's range
    posicion_raton(&x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
}

TEST_F(Raton, ElGuionMueveElRatonYSusBotones) {
    pc::configuracion conf;
    std::string error;
    // Lines need not be in order of refresh: the left button goes up at 6, after the right goes
    // down at 5. So click() sees left, both, then right alone.
    ASSERT_TRUE(pc::lee_guion("3 mouse 200 120\n4 lbutton down\n6 lbutton up\n5 rbutton down\n",
                              "g", conf.guion, error))
        << error;
    arranca(conf);
    raton_ini();
    pc::avanza_hasta(pc::momento_refresco(4));
    int16_t x, y;
    posicion_raton(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 120);
    EXPECT_EQ(click(), 1);
    pc::avanza_hasta(pc::momento_refresco(5));
    EXPECT_EQ(click(), 0) << "both buttons";
    pc::avanza_hasta(pc::momento_refresco(6));
    EXPECT_EQ(click(), 1) << "the right one alone";
    pc::guion_teclas teclas;
    EXPECT_FALSE(pc::lee_guion("1 mouse 10\n", "g", teclas, error));
    EXPECT_EQ(error, "g:1: expected 'REFRESH mouse X Y', got '1 mouse 10'");
    EXPECT_FALSE(pc::lee_guion("1 lbutton sideways\n", "g", teclas, error));
}

TEST_F(Raton, ElCursorSeDibujaConSuFormaYSuPunta) {
    modgraf(19);
    raton_ini();
    // A 16 x 16 shape: screen mask 0 (opaque) on rows 0-7, cursor bits in the left half;
    // rows 8-15 keep the screen and invert it where the cursor mask says.
    // The shape lies in the program's memory, where the driver can be given its address.
    auto* forma = static_cast<int16_t*>(pc::toma_memoria_cercana(64));
    // The first 16 words are the screen mask and the next 16 the cursor mask, one word a row with
    // the top bit leftmost.
    for (int i = 0; i < 16; ++i) forma[i] = int16_t(i < 8 ? 0x0000 : 0xFFFF);
    for (int i = 0; i < 16; ++i) forma[16 + i] = int16_t(i < 8 ? 0xFF00 : 0x8000);
    cambia_raton(forma, 2, 3);
    // The driver counts 640 columns across, so 200 is pixel 100. Less the hot spot, the shape's
    // corner falls at 100 - 2 = 98, 50 - 3 = 47.
    posicionar_raton(200, 50);  // column 100 in mode 19
    for (int i = 0; i < 64000; ++i) m().memoria[pc::mapa::video + size_t(i)] = 0x21;
    std::vector<uint8_t> sin, con;
    int ancho, alto;
    pc::vga_escanea_indices(sin, ancho, alto);
    EXPECT_EQ(sin, std::vector<uint8_t>(64000, 0x21)) << "hidden after a reset";
    activa_raton();
    pc::vga_escanea_indices(con, ancho, alto);
    auto en = [&](int x, int y) { return con[size_t(y * 320 + x)]; };
    EXPECT_EQ(en(98, 47), 15) << "the hot spot (2, 3) is at the position";
    EXPECT_EQ(en(106, 47), 0) << "opaque, no cursor bit: black";
    EXPECT_EQ(en(98, 55), 0x21 ^ 15) << "screen kept, cursor bit: inverted";
    // In 0x8000 only the leftmost bit is set, so the second pixel of this row keeps the screen.
    EXPECT_EQ(en(99, 55), 0x21);
    EXPECT_EQ(en(97, 47), 0x21) << "left of the shape";
    EXPECT_EQ(m().memoria[pc::mapa::video + 47 * 320 + 98], 0x21)
        << "the frame buffer is not touched";
    desactiva_raton();
    pc::vga_escanea_indices(con, ancho, alto);
    EXPECT_EQ(con, sin);
}

}  // namespace

#endif
