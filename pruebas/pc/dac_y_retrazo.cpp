// The DAC's ports and its scan-out, and the display timing seen at the input status port.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/vga.h"
#include "pc/salidas/captura.h"

namespace {

using Dac = MaquinaPrueba;
using Retrazo = MaquinaPrueba;

void escribe_color(uint8_t r, uint8_t g, uint8_t b) {
    pc::escribe_puerto(0x3C9, r);
    pc::escribe_puerto(0x3C9, g);
    pc::escribe_puerto(0x3C9, b);
}

struct rgb {
    int r, g, b;
    bool operator==(const rgb&) const = default;
};

std::ostream& operator<<(std::ostream& o, const rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

rgb lee_color() {
    int r = pc::lee_puerto(0x3C9);
    int g = pc::lee_puerto(0x3C9);
    int b = pc::lee_puerto(0x3C9);
    return {r, g, b};
}

rgb registro(int i) {
    const uint8_t* c = pc::vga().dac[i];
    return {c[0], c[1], c[2]};
}

TEST_F(Dac, IndicesDeLecturaYEscritura) {
    // Writing the write index puts the read index one before it.
    pc::escribe_puerto(0x3C8, 20);
    escribe_color(1, 2, 3);
    escribe_color(4, 5, 6);
    EXPECT_EQ(registro(20), (rgb{1, 2, 3}));
    EXPECT_EQ(registro(21), (rgb{4, 5, 6}));
    pc::vga().dac[19][0] = 7, pc::vga().dac[19][1] = 8, pc::vga().dac[19][2] = 9;
    pc::escribe_puerto(0x3C8, 20);
    EXPECT_EQ(lee_color(), (rgb{7, 8, 9}));
    EXPECT_EQ(lee_color(), (rgb{1, 2, 3})) << "reading moves on after blue";

    // Writing the read index puts the write index one after it.
    pc::escribe_puerto(0x3C7, 21);
    EXPECT_EQ(lee_color(), (rgb{4, 5, 6}));
    const rgb cuarenta = registro(40);
    pc::escribe_puerto(0x3C7, 40);
    escribe_color(10, 11, 12);
    EXPECT_EQ(registro(41), (rgb{10, 11, 12}));
    EXPECT_EQ(registro(40), cuarenta);

    // The index wraps within the 256 registers.
    pc::escribe_puerto(0x3C8, 0);
    EXPECT_EQ(lee_color(), registro(255));
    pc::escribe_puerto(0x3C7, 255);
    escribe_color(33, 34, 35);
    EXPECT_EQ(registro(0), (rgb{33, 34, 35}));
}

TEST_F(Dac, GuardaSeisBitsYCambiaTrasElAzul) {
    struct caso {
        uint8_t escrito, guardado;
    };
    const caso casos[] = {{0, 0}, {63, 63}, {64, 0}, {65, 1}, {127, 63}, {0xC5, 5}, {255, 63}};
    for (const caso& c : casos) {
        pc::vga().dac[9][0] = pc::vga().dac[9][1] = pc::vga().dac[9][2] = 2;
        pc::escribe_puerto(0x3C8, 9);
        pc::escribe_puerto(0x3C9, c.escrito);
        pc::escribe_puerto(0x3C9, 1);
        EXPECT_EQ(registro(9), (rgb{2, 2, 2})) << "nothing changes before the blue byte";
        pc::escribe_puerto(0x3C9, c.escrito);
        EXPECT_EQ(registro(9), (rgb{c.guardado, 1, c.guardado})) << "written " << int(c.escrito);
        escribe_color(3, 4, 5);
        EXPECT_EQ(registro(10), (rgb{3, 4, 5})) << "after blue the next register follows";
    }
}

TEST_F(Dac, SetecientosSesentaYOchoBytesCarganLaPaletaEntera) {
    auto componente = [](int i, int c) { return uint8_t((i * 7 + c * 29) % 64); };
    pc::escribe_puerto(0x3C8, 0);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) pc::escribe_puerto(0x3C9, componente(i, c));
    pc::escribe_puerto(0x3C7, 0);
    for (int i = 0; i < 256; ++i) {
        rgb esperado{componente(i, 0), componente(i, 1), componente(i, 2)};
        ASSERT_EQ(registro(i), esperado) << "register " << i;
        ASSERT_EQ(lee_color(), esperado) << "register " << i << " read back";
    }
}

// Every 6-bit level, as red, green and blue, in the colour table and in the scanned picture.
TEST_F(Dac, LosSesentaYCuatroNivelesPasanAOchoBits) {
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    pc::escribe_puerto(0x3C8, 0);
    for (int c = 0; c < 64; ++c) escribe_color(uint8_t(c), uint8_t(63 - c), uint8_t(c / 2));
    for (int i = 0; i < 64; ++i) pc::escribe_memoria(0xA000, uint16_t(i), uint8_t(i));

    pc::cuadro imagen;
    pc::vga().escanea(m().refresco, imagen);
    ASSERT_EQ(imagen.ancho, 320);
    ASSERT_EQ(imagen.alto, 200);
    uint32_t tabla[256], rgba[256];
    pc::tabla_pixeles(imagen.dac, pc::formato_argb, tabla);
    pc::tabla_pixeles(imagen.dac, pc::formato_rgba, rgba);
    auto ocho = [](int c) { return uint32_t(std::lround(c * 255.0 / 63.0)); };
    for (int c = 0; c < 64; ++c) {
        uint32_t esperado = 0xFF000000u | ocho(c) << 16 | ocho(63 - c) << 8 | ocho(c / 2);
        EXPECT_EQ(tabla[c], esperado) << "level " << c;
        EXPECT_EQ(tabla[imagen.indices[c]], esperado) << "pixel " << c;
        uint8_t bytes[4];
        std::memcpy(bytes, &rgba[c], 4);
        EXPECT_EQ(bytes[0], ocho(c)) << "level " << c;
        EXPECT_EQ(bytes[1], ocho(63 - c)) << "level " << c;
        EXPECT_EQ(bytes[2], ocho(c / 2)) << "level " << c;
        EXPECT_EQ(bytes[3], 255) << "level " << c;
        EXPECT_EQ(pc::componente_8bits(uint8_t(c)), ocho(c));
    }
    EXPECT_EQ(pc::componente_8bits(63), 255);
    EXPECT_EQ(pc::componente_8bits(0), 0);
}

// Polls bit 3 of the input status until it reads `nivel`; gives the number of reads.
int espera_bit_retrazo(bool nivel) {
    int lecturas = 1;
    while (bool(pc::lee_puerto(0x3DA) & 0x08) != nivel && lecturas < 1000000) ++lecturas;
    return lecturas;
}

TEST_F(Retrazo, PeriodoYDuracionDelRetrazo) {
    constexpr double periodo_ns = 1e9 / 70.086;
    constexpr double margen_ns = 2 * pc::coste_puerto;  // a poll sees a change one read late
    EXPECT_NEAR(double(pc::momento_refresco(1)), 14.268e6, 1000);
    EXPECT_NEAR(double(pc::momento_refresco(70086)) / 1e9, 1000.0, 0.02);

    pc::delay(5);  // somewhere in the middle of a frame
    espera_bit_retrazo(false);
    std::vector<int64_t> comienzos, finales;
    for (int i = 0; i < 4; ++i) {
        espera_bit_retrazo(true);
        comienzos.push_back(m().ahora);
        espera_bit_retrazo(false);
        finales.push_back(m().ahora);
    }
    for (size_t i = 0; i < comienzos.size(); ++i) {
        // Each retrace starts with a refresh.
        int64_t k = m().refresco - int64_t(comienzos.size() - i);
        EXPECT_NEAR(double(comienzos[i]), double(pc::momento_refresco(k)), margen_ns);
        EXPECT_NEAR(double(finales[i] - comienzos[i]), 64000, 1000 + margen_ns)
            << "two lines of 31.78 us";
        if (i > 0) {
            EXPECT_NEAR(double(comienzos[i] - comienzos[i - 1]), periodo_ns, margen_ns);
        }
    }

    // Bit 0, display disabled, is on through the retrace and off in the middle of the frame.
    int64_t k = m().refresco;
    pc::avanza_hasta(pc::momento_refresco(k) + 10000);
    EXPECT_EQ(pc::lee_puerto(0x3DA) & 0x09, 0x09);
    pc::avanza_hasta(pc::momento_refresco(k) + 7000000);
    EXPECT_EQ(pc::lee_puerto(0x3DA) & 0x09, 0x00);
}

TEST_F(Retrazo, SondearNoGastaVueltasDelAnfitrion) {
    // From every phase of the frame, a wait for the next change takes a few reads, not one
    // read per microsecond of virtual time.
    for (int64_t desde : {0, 30000, 100000, 1000000, 7000000, 14000000, 14200000}) {
        pc::avanza_hasta(pc::momento_refresco(m().refresco) + desde);
        int64_t antes = m().ahora;
        EXPECT_LT(espera_bit_retrazo(true), 10) << "from " << desde << " ns into a frame";
        EXPECT_LE(m().ahora - antes, pc::momento_refresco(1) + 2 * pc::coste_puerto);
        EXPECT_LT(espera_bit_retrazo(false), 10);
    }
    // The whole wait for retrace, as programs write it.
    int vueltas = espera_bit_retrazo(false) + espera_bit_retrazo(true);
    EXPECT_LT(vueltas, 10);
}

}  // namespace
