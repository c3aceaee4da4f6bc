// Video modes, the retrace wait and whole-screen transfers, against the machine's state. This
// file is built against both builds of the library; GRAFICOS_BROL1 tells which.
#include <cstring>
#include <vector>

#include "graficos/graficos.h"
#include "maquina_prueba.h"
#include "pc/hardware/vga.h"

namespace {

using Video = MaquinaPrueba;

// Checks the video calls by their effect on the simulated machine: its clock, its video memory,
// its BIOS data and its current mode. Small helpers read that state directly, so a result does not
// depend on the library call under test. Patterns that differ between neighbouring rows or columns
// show where each byte went, and bytes outside the working area show whether a call wrote too far.
// Mode 19 is set before the tests that work on video memory.
uint8_t* marco() { return &pc::la_maquina().memoria[pc::mapa::video]; }
uint8_t equipo() { return pc::la_maquina().memoria[0x410]; }
// Bit 3 of the input status is the vertical retrace. The answer holds only for the machine's
// present time, so ask before anything advances the clock.
bool en_retrazo() { return pc::vga_estado_entrada(pc::la_maquina().ahora) & 8; }

TEST_F(Video, EsperaRetrazoDentroDeUnRetrazoEsperaAlSiguiente) {
    espera_retrazo();
    int64_t primero = m().ahora;
    ASSERT_TRUE(en_retrazo());
    pc::delay(0);  // still inside the same retrace
    ASSERT_TRUE(en_retrazo());
    espera_retrazo();
    int64_t periodo = pc::momento_refresco(1) - pc::momento_refresco(0);
    // It returns at the start of the next retrace, not at once and not one later.
    EXPECT_GT(m().ahora - primero, periodo - 20000);
    EXPECT_LT(m().ahora - primero, periodo + 20000);
    EXPECT_TRUE(en_retrazo());
    // The refresh counter has already moved on when a retrace begins, so the current one started
    // at refresco - 1.
    EXPECT_LT(m().ahora - pc::momento_refresco(m().refresco - 1), 10000);
}

TEST_F(Video, DesplazaAbajoMueveLasFilasYNoTocaFuera) {
    // The buffer sits inside a larger block, so the bytes around it can be watched.
    uint8_t* bloque = static_cast<uint8_t*>(pc::toma_memoria(64000 + 2));
    ASSERT_NE(bloque, nullptr);
    uint8_t* pantalla = bloque + 1;
    // Guard bytes on both sides of the 64000: a copy that runs one byte too far, either way,
    // changes one of them.
    bloque[0] = 0xA5, bloque[64001] = 0x5A;
    // Each row starts 7 higher than the one above, modulo 256, so no two of the 200 rows are alike
    // and a wrong source row shows.
    for (int i = 0; i < 64000; ++i) pantalla[i] = uint8_t(i / 320 * 7 + i % 320);
    std::vector<uint8_t> antes(pantalla, pantalla + 64000);

    pc::delay(1);  // out of the first retrace
    int64_t refresco = m().refresco;
    desplaza_abajo(pantalla);
    EXPECT_EQ(m().refresco, refresco + 1) << "it waits for the next retrace";
    EXPECT_TRUE(en_retrazo());
    for (int fila = 1; fila < 200; ++fila)
        ASSERT_EQ(0, std::memcmp(pantalla + fila * 320, &antes[size_t(fila - 1) * 320], 320))
            << fila;
    EXPECT_EQ(0, std::memcmp(pantalla, antes.data(), 320)) << "row 0 keeps its content";

    desplaza_abajo(pantalla);
    // Row 0 is kept at each call, so its content spreads: after two calls rows 0, 1 and 2 all hold
    // the old row 0, and the last row holds old row 197.
    for (int fila = 0; fila < 3; ++fila)
        EXPECT_EQ(0, std::memcmp(pantalla + fila * 320, antes.data(), 320)) << fila;
    EXPECT_EQ(0, std::memcmp(pantalla + 199 * 320, &antes[197 * 320], 320));
    EXPECT_EQ(bloque[0], 0xA5);
    EXPECT_EQ(bloque[64001], 0x5A);
}

TEST_F(Video, BorraYVuelcaDejanElColorCeroSinTocarLoNoVisible) {
    modgraf(19);
    std::memset(marco(), 0x33, 65536);
    std::vector<uint8_t> pantalla(64000, 9);
    borra_pantalla(pantalla.data());
    EXPECT_EQ(std::vector<uint8_t>(64000, 0), pantalla);
    // Taken after borra_pantalla, so only the copy to video memory is timed.
    int64_t antes = m().ahora;
    vuelca_pantalla(pantalla.data());
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(marco()[i], 0) << i;
    for (int i = 64000; i < 65536; ++i) ASSERT_EQ(marco()[i], 0x33) << i;
    // Copying into video memory takes bus time, and there is no wait for a retrace in it.
    EXPECT_GT(m().ahora - antes, 1000000);
    EXPECT_LT(m().ahora - antes, pc::momento_refresco(1));
}

TEST_F(Video, MovimientoGiraLaPantallaUnaColumna) {
    modgraf(19);
    for (int i = 0; i < 64000; ++i) marco()[i] = uint8_t((i % 320) ^ (i / 320 * 3));
    std::vector<uint8_t> antes(marco(), marco() + 64000);
    movimiento();
    for (int fila = 0; fila < 200; ++fila) {
        // The leftmost pixel of each row comes back at the right end of the same row, and the
        // other 319 move one place left.
        ASSERT_EQ(marco()[fila * 320 + 319], antes[size_t(fila) * 320]) << fila;
        ASSERT_EQ(0, std::memcmp(marco() + fila * 320, &antes[size_t(fila) * 320 + 1], 319));
    }
    // Starts at 1 because one turn is already done: 1 + 319 makes the full 320.
    for (int i = 1; i < 320; ++i) movimiento();
    EXPECT_EQ(0, std::memcmp(marco(), antes.data(), 64000)) << "320 turns bring it back";
}

TEST_F(Video, MovimientoSinMemoriaTerminaConSuMensaje) {
    modgraf(19);
    // With both heaps empty, movimiento cannot get the memory it needs and must end the program.
    agota_memoria();
    pc::dos().salida.clear();
    EXPECT_EQ(1, estado_al_terminar([] { movimiento(); }));
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(pc::dos().salida, "No hay memoria, capullo.");
}

TEST_F(Video, ModgrafCambiaDeModoYElByteDeEquipo) {
    struct caso {
        int16_t modo;
        uint8_t bits;
    };
    for (uint8_t inicial : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x21), uint8_t(0xCE)}) {
        for (caso c : {caso{7, 0x30}, caso{3, 0x10}, caso{19, 0x10}}) {
            // Set again for each mode, because modgraf may have changed the byte in the round
            // before.
            m().memoria[0x410] = inicial;
            modgraf(c.modo);
#ifdef GRAFICOS_BROL1
            EXPECT_EQ(equipo(), inicial) << "brol1's modgraf leaves the equipment byte alone";
#else
            // Only bits 4 and 5 may change. From 0x21, mode 7 gives 0x01 | 0x30 = 0x31 and mode 3
            // gives 0x11.
            EXPECT_EQ(equipo(), (inicial & 0xCF) | c.bits) << c.modo << " from " << int(inicial);
#endif
        }
    }
    modgraf(19);
    EXPECT_EQ(pc::vga().modo, 0x13);
    modgraf(3);
    EXPECT_EQ(pc::vga().modo, 3);
}

TEST_F(Video, PaginaActivaEligeLaPaginaDeTexto) {
    modgraf(3);
    pagina_activa(2);
    EXPECT_EQ(m().memoria[0x462], 2);
    // The word at 0x44E is the page's offset in video memory. A text page takes 4096 bytes, so
    // page 2 starts at 8192.
    EXPECT_EQ(m().memoria[0x44E] | (m().memoria[0x44F] << 8), 2 * 4096);
    pagina_activa(0);
    EXPECT_EQ(m().memoria[0x462], 0);
}

}  // namespace
