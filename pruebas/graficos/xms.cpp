// Extended memory through the machine's XMS driver, in both builds of the library.
#include <cstring>
#include <vector>

#ifdef GRAFICOS_BROL1
#include "brol1/teclado.h"
#endif
#include "graficos/graficos.h"
#include "graficos/interno.h"
#include "maquina_prueba.h"
#include "pc/controladores/xms.h"
#include "pc/hardware/vga.h"

namespace {

// Exercises extended memory at two levels: through the library's reserve, move and free calls, and
// by calling the driver itself with registers. con_xms starts a machine with a chosen amount of
// memory and number of handles, then runs test_xms, which leaves the driver's address in dir_xms
// for the direct calls. Both levels describe a move in the shared structure mover_xms. Calls that
// end the program run inside estado_al_terminar, so the machine can still be examined afterwards.
class Xms : public MaquinaPrueba {
  protected:
    void con_xms(uint32_t kb, uint32_t handles) {
        pc::configuracion conf;
        conf.xms_kb = kb;
        conf.xms_handles = handles;
        arranca(conf);
        ASSERT_NE(test_xms(), 0u);
    }
    // An interrupt vector takes four bytes, so number 9 is at 0x24: offset first, segment at 0x26.
    // The result has the segment in its high half.
    uint32_t vector_9() const {
        return uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24);
    }
};

// brol1 moves whole screens from far blocks; brol2's pointers must lie in its data segment,
// whose near heap holds less, so it moves smaller pieces.
#ifdef GRAFICOS_BROL1
constexpr int32_t trozo = 64000;
#else
// The length must be even, since the driver refuses odd moves, and no more than 64000, the
// distance between pieces in the block, or they would overlap.
constexpr int32_t trozo = 12000;
#endif

TEST_F(Xms, SinDriverTestXmsDaCero) {
    pc::configuracion conf;
    conf.xms = false;
    arranca(conf);
    EXPECT_EQ(test_xms(), 0u);
    EXPECT_EQ(dir_xms, 0u);
    // The default settings include the driver, so the same call now finds it.
    arranca(pc::configuracion{});
    EXPECT_NE(test_xms(), 0u);
    EXPECT_EQ(dir_xms, test_xms());
}

TEST_F(Xms, CuatroPantallasIdaYVuelta) {
    con_xms(4096, 32);
    int16_t handle = reserva_xms(250);
    ASSERT_GT(handle, 0);
    auto* buffer = static_cast<uint8_t*>(toma_bloque(uint32_t(trozo)));
    ASSERT_NE(buffer, nullptr);
    for (int32_t n = 0; n < 4; ++n) {
        // The n * 61 term sets the four pieces apart: their first bytes are 0, 61, 122 and 183.
        for (int32_t i = 0; i < trozo; ++i) buffer[i] = uint8_t(i * 7 + n * 61);
        base_a_xms(trozo, buffer, handle, n * 64000);
    }
    // The last screen ends exactly at 250 x 1024 bytes.
    EXPECT_EQ(pc::xms().bloques.at(uint16_t(handle)).size(), 256000u);
    // Reading starts only after all four writes, so a piece overwritten by a later one would show.
    for (int32_t n = 3; n >= 0; --n) {
        // Cleared so that bytes left from the previous piece cannot pass for a successful read.
        std::memset(buffer, 0, size_t(trozo));
        xms_a_base(trozo, buffer, handle, n * 64000);
        for (int32_t i = 0; i < trozo; ++i)
            ASSERT_EQ(buffer[i], uint8_t(i * 7 + n * 61)) << n << " " << i;
    }
    // The move structure as the driver read it: 16 bytes, little-endian, fields in order.
    const uint8_t* e = pc::puntero(pc::segmento_de_datos(), pc::desplazamiento_cercano(mover_xms));
    uint32_t lejana = pc::direccion_lejana(buffer);
#ifndef GRAFICOS_BROL1
    // Here the buffer is a near pointer, so its far address is the data segment with the near
    // offset.
    lejana = uint32_t(pc::segmento_de_datos()) << 16 | pc::desplazamiento_cercano(buffer);
#endif
    // These are the values of the last move, xms_a_base with n = 0: length, source handle, source
    // offset 0, destination handle 0, destination address. Handle 0 means conventional memory,
    // whose offset field holds a segment and offset. A length of 12000 is 0x2EE0, stored as E0 2E
    // 00 00.
    const uint8_t esperado[16] = {uint8_t(trozo),
                                  uint8_t(trozo >> 8),
                                  0,
                                  0,
                                  uint8_t(handle),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  uint8_t(lejana),
                                  uint8_t(lejana >> 8),
                                  uint8_t(lejana >> 16),
                                  uint8_t(lejana >> 24)};
    EXPECT_EQ(0, std::memcmp(e, esperado, 16));
    libera_xms(handle);
    EXPECT_TRUE(pc::xms().bloques.empty());
}

TEST_F(Xms, SinMemoriaDaMenosUnoSinMensaje) {
    con_xms(300, 32);
    EXPECT_GT(reserva_xms(250), 0);
    // Only 300 - 250 = 50 KB remain. Lack of memory is reported to the caller by -1, while lack of
    // handles ends the program.
    EXPECT_EQ(reserva_xms(250), -1);
    EXPECT_EQ(pc::dos().salida, "");
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_GT(reserva_xms(50), 0) << "what is left can still be had";
}

TEST_F(Xms, SinHandlesTermina) {
    // Two handles with plenty of memory, so the third request can fail only for want of a handle.
    con_xms(4096, 2);
    EXPECT_GT(reserva_xms(1), 0);
    EXPECT_GT(reserva_xms(1), 0);
    // Leaves text mode first, so that mode 3 after the stop proves the program switched back.
    modgraf(19);
#ifdef GRAFICOS_BROL1
    instala_teclado();
    uint32_t instalado = vector_9();
#endif
    EXPECT_EQ(1, estado_al_terminar([] { reserva_xms(1); }));
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(pc::dos().salida, "No quedan handles XMS libres.");
#ifdef GRAFICOS_BROL1
    EXPECT_EQ(vector_9(), instalado) << "this stop leaves the keyboard handler alone";
#endif
}

TEST_F(Xms, MovimientosYLiberacionesRechazados) {
    struct caso {
        const char* mensaje;
        void (*operacion)(uint8_t* buffer, int16_t handle);
    };
    // The block is 100 KB, or 102400 bytes: 102000 + 1000 and 101900 + 1000 both run past its end.
    // The other cases use handles that were not reserved. Messages are compared whole, and the one
    // for reading has no final full stop.
    const caso casos[] = {
        {"Fallo en memoria XMS.", [](uint8_t* b, int16_t h) { base_a_xms(1000, b, h, 102000); }},
        {"Fallo en memoria XMS.",
         [](uint8_t* b, int16_t h) { base_a_xms(1000, b, int16_t(h + 5), 0); }},
        {"Fallo en memoria XMS", [](uint8_t* b, int16_t h) { xms_a_base(1000, b, h, 101900); }},
        {"Fallo en memoria XMS", [](uint8_t* b, int16_t) { xms_a_base(1000, b, 77, 0); }},
        {"Error al liberar memoria XMS.", [](uint8_t*, int16_t h) { libera_xms(int16_t(h + 1)); }},
    };
    for (const caso& c : casos) {
        // Each case ends the program, so each gets a new machine and a new block.
        con_xms(1024, 32);
        int16_t handle = reserva_xms(100);
        auto* buffer = static_cast<uint8_t*>(toma_bloque(1000));
        std::memset(buffer, 0x3C, 1000);
        // Fills the block at its own size with a value unlike the buffer's, so a partial copy in
        // either direction would be seen.
        pc::xms().bloques.at(uint16_t(handle)).assign(102400, 0x11);
        modgraf(19);
#ifdef GRAFICOS_BROL1
        // Read before the handler is installed, since this is the value that must be back after
        // the stop.
        uint32_t bios = vector_9();
        instala_teclado();
#endif
        EXPECT_EQ(1, estado_al_terminar([&] { c.operacion(buffer, handle); })) << c.mensaje;
        EXPECT_EQ(pc::dos().salida, c.mensaje);
        EXPECT_EQ(pc::vga().modo, 3);
        // A refused move writes nothing, on either side.
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 1000), std::vector<uint8_t>(1000, 0x3C));
        EXPECT_EQ(pc::xms().bloques.at(uint16_t(handle)), std::vector<uint8_t>(102400, 0x11));
#ifdef GRAFICOS_BROL1
        EXPECT_EQ(vector_9(), bios) << "the keyboard vector is back before the message";
#endif
    }
}

// The driver itself: what a real one refuses, with its error codes.
TEST_F(Xms, ElDriverRechazaLoQueRechazaUnoDeVerdad) {
    con_xms(1024, 32);
    // Calls the driver with the function in AH and its argument in DX. DS:SI points to mover_xms,
    // which function 0x0B reads. The registers are cleared each time, so an earlier result is not
    // taken for a new one.
    auto llama = [&](uint8_t funcion, uint16_t dx, pc::registros& r) {
        r = pc::registros{};
        r.pon_ah(funcion);
        r.dx = dx;
        r.ds = pc::segmento_de_datos();
        r.si = pc::desplazamiento_cercano(mover_xms);
        pc::llama_lejos(dir_xms, r);
    };
    pc::registros r;
    llama(0x09, 2000, r);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), 0xA0) << "not enough free memory";
    llama(0x0A, 99, r);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), 0xA2) << "a free of a bad handle";
    // A successful reservation returns the handle in DX. This block is 1 KB, so the offsets in the
    // table below are measured against 1024 bytes.
    llama(0x09, 1, r);
    uint16_t handle = r.dx;
    struct caso {
        uint32_t tamano;
        uint16_t shandle;
        uint32_t soffset;
        uint16_t dhandle;
        uint32_t doffset;
        uint8_t error;
    };
    // Each row breaks one rule and keeps the others, so the code can come from one cause only. For
    // example, 1020 + 16 = 1036 is past 1024, and FFFF:0008 is 1048568, which leaves 8 bytes below
    // 1 MB.
    const caso casos[] = {
        {16, handle, 1020, 0, 0x00500000, 0xA4},  // past the end of the source block
        {16, 0, 0xFFFF0008, handle, 0, 0xA4},     // FFFF:0008 + 16 runs past 1 MB
        {16, 0, 0x00500000, 9, 0, 0xA5},          // no such destination handle
        {16, 0, 0x00500000, handle, 1023, 0xA6},  // past the end of the destination
        {15, 0, 0x00500000, handle, 0, 0xA7},     // lengths are even
        {16, 9, 0, 0, 0x00500000, 0xA3},          // no such source handle
    };
    for (const caso& c : casos) {
        *mover_xms = {c.tamano, c.shandle, c.soffset, c.dhandle, c.doffset};
        llama(0x0B, 0, r);
        EXPECT_EQ(r.ax, 0);
        EXPECT_EQ(r.bl(), c.error);
    }
    *mover_xms = {16, 0, 0x00500000, handle, 1008};
    // 1008 + 16 is exactly 1024, so the limit itself is allowed.
    llama(0x0B, 0, r);
    EXPECT_EQ(r.ax, 1) << "up to the last byte of the block is fine";
}

}  // namespace
