// The video BIOS: mode sets with their default palettes and cleared screens, the DAC block
// services, and the displayed text page.
#include <cstdint>
#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/vga.h"

namespace {

using BiosVideo = MaquinaPrueba;

struct rgb {
    int r, g, b;
    bool operator==(const rgb&) const = default;
};

std::ostream& operator<<(std::ostream& o, const rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

rgb registro(int i) {
    const uint8_t* c = pc::vga().dac[i];
    return {c[0], c[1], c[2]};
}

void fija_modo(uint8_t al) {
    pc::registros r;
    r.ax = al;  // AH = 00h
    pc::interrupcion(0x10, r);
}

// ES:DX for a buffer the program owns.
void apunta(pc::registros& r, const void* p) {
    uint32_t lejana = pc::direccion_lejana(p);
    r.es = uint16_t(lejana >> 16);
    r.dx = uint16_t(lejana & 0xFFFF);
}

TEST_F(BiosVideo, ElModo19CargaLaPaletaPorDefecto) {
    // Whatever the program left in the DAC goes.
    for (int i = 0; i < 256; ++i)
        pc::vga().dac[i][0] = pc::vga().dac[i][1] = pc::vga().dac[i][2] = 37;
    fija_modo(0x13);
    EXPECT_EQ(pc::vga().modo, 0x13);
    EXPECT_EQ(pc::lee_memoria(0x40, 0x49), 0x13) << "the BIOS data area names the mode";

    const rgb cga[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(registro(i), cga[i]) << "register " << i;
    const int grises[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(registro(16 + i), (rgb{grises[i], grises[i], grises[i]}))
            << "register " << 16 + i;
    // The hue rings: full colours first, then paler and darker rings.
    struct caso {
        int indice;
        rgb color;
    };
    const caso anillos[] = {{32, {0, 0, 63}},  {33, {16, 0, 63}}, {34, {31, 0, 63}},
                            {36, {63, 0, 63}}, {38, {63, 0, 31}}, {40, {63, 0, 0}},
                            {42, {63, 31, 0}}, {44, {63, 63, 0}}, {46, {31, 63, 0}},
                            {48, {0, 63, 0}},  {50, {0, 63, 31}}, {52, {0, 63, 63}},
                            {54, {0, 31, 63}}, {55, {0, 16, 63}}, {56, {31, 31, 63}},
                            {104, {0, 0, 28}}, {176, {0, 0, 16}}, {247, {11, 12, 16}}};
    for (const caso& c : anillos) EXPECT_EQ(registro(c.indice), c.color) << "register " << c.indice;
    for (int i = 248; i < 256; ++i) EXPECT_EQ(registro(i), (rgb{0, 0, 0})) << "register " << i;
}

TEST_F(BiosVideo, FijarElModoBorraLaPantallaSalvoConElBit7) {
    struct caso {
        uint8_t al;
        uint32_t base, bytes;
        bool borra;
    };
    const caso casos[] = {{0x13, 0xA0000, 0x10000, true},
                          {0x93, 0xA0000, 0x10000, false},
                          {0x03, 0xB8000, 0x8000, true},
                          {0x83, 0xB8000, 0x8000, false}};
    for (const caso& c : casos) {
        for (uint32_t i = 0; i < c.bytes; ++i) m().memoria[c.base + i] = uint8_t(i * 13 + 1);
        fija_modo(c.al);
        uint32_t distintos = 0;
        for (uint32_t i = 0; i < c.bytes; ++i) {
            uint8_t esperado = !c.borra            ? uint8_t(i * 13 + 1)
                               : c.base == 0xA0000 ? 0
                               : i % 2 == 0        ? ' '
                                                   : 0x07;
            distintos += m().memoria[c.base + i] != esperado;
        }
        EXPECT_EQ(distintos, 0u) << "mode " << std::hex << int(c.al);
        EXPECT_EQ(pc::vga().modo, c.al & 0x7F);
    }
}

TEST_F(BiosVideo, BloquesDelDacDesdeYHaciaLaMemoria) {
    fija_modo(0x13);
    constexpr int primero = 100, cuantos = 20;
    uint8_t* tabla = static_cast<uint8_t*>(pc::toma_memoria(3 * 256));
    ASSERT_NE(tabla, nullptr);
    for (int i = 0; i < 3 * cuantos; ++i) tabla[i] = uint8_t((i * 5) % 64);
    const rgb antes = registro(primero - 1), despues = registro(primero + cuantos);

    pc::registros r;
    r.ax = 0x1012;
    r.bx = primero;
    r.cx = cuantos;
    apunta(r, tabla);
    pc::interrupcion(0x10, r);
    for (int i = 0; i < cuantos; ++i) {
        rgb esperado{(3 * i * 5) % 64, ((3 * i + 1) * 5) % 64, ((3 * i + 2) * 5) % 64};
        EXPECT_EQ(registro(primero + i), esperado) << "register " << primero + i;
    }
    EXPECT_EQ(registro(primero - 1), antes);
    EXPECT_EQ(registro(primero + cuantos), despues);

    // Read back 22 registers around them into a buffer marked beyond its end.
    std::fill(tabla, tabla + 3 * 256, 0xEE);
    r = {};
    r.ax = 0x1017;
    r.bx = primero - 1;
    r.cx = cuantos + 2;
    apunta(r, tabla + 3);
    pc::interrupcion(0x10, r);
    EXPECT_EQ(tabla[2], 0xEE) << "nothing before ES:DX";
    for (int i = 0; i < cuantos + 2; ++i) {
        rgb leido{tabla[3 + 3 * i], tabla[4 + 3 * i], tabla[5 + 3 * i]};
        EXPECT_EQ(leido, registro(primero - 1 + i)) << "register " << primero - 1 + i;
    }
    EXPECT_EQ(tabla[3 + 3 * (cuantos + 2)], 0xEE) << "nothing after CX triples";
    pc::libera_memoria(tabla);
}

TEST_F(BiosVideo, SumaAGrises) {
    struct caso {
        rgb color;
        int gris;  // (77 R + 151 G + 28 B + 128) >> 8
    };
    const caso casos[] = {{{63, 0, 0}, 19}, {{0, 63, 0}, 37},   {{0, 0, 63}, 7}, {{63, 63, 63}, 63},
                          {{0, 0, 0}, 0},   {{10, 20, 30}, 18}, {{1, 1, 1}, 1}};
    constexpr int primero = 60;
    const int n = int(std::size(casos));
    for (int i = 0; i < n; ++i) {
        uint8_t* c = pc::vga().dac[primero + i];
        c[0] = uint8_t(casos[i].color.r), c[1] = uint8_t(casos[i].color.g);
        c[2] = uint8_t(casos[i].color.b);
    }
    pc::vga().dac[primero - 1][0] = 63;
    pc::vga().dac[primero + n][1] = 63;
    const rgb antes = registro(primero - 1), despues = registro(primero + n);

    pc::registros r;
    r.ax = 0x101B;
    r.bx = primero;
    r.cx = uint16_t(n);
    pc::interrupcion(0x10, r);
    for (int i = 0; i < n; ++i) {
        int g = casos[i].gris;
        EXPECT_EQ(registro(primero + i), (rgb{g, g, g})) << "from " << casos[i].color;
    }
    EXPECT_EQ(registro(primero - 1), antes) << "BX is the first register";
    EXPECT_EQ(registro(primero + n), despues) << "CX registers only";
}

TEST_F(BiosVideo, PaginaDeTextoMostrada) {
    for (uint8_t pagina : std::initializer_list<uint8_t>{2, 7, 1, 0}) {
        pc::registros r;
        r.ax = uint16_t(0x0500 | pagina);
        pc::interrupcion(0x10, r);
        EXPECT_EQ(pc::lee_memoria(0x40, 0x62), pagina);
        EXPECT_EQ(pc::lee_palabra(0x40, 0x4E), pagina * 4096) << "page " << int(pagina);
    }

    // The scan-out shows the chosen page: a full block on page 3 only.
    pc::escribe_memoria(0xB800, 3 * 4096, 0xDB);
    auto primer_punto = [&] {
        std::vector<uint8_t> indices;
        int ancho, alto;
        pc::vga_escanea_indices(indices, ancho, alto);
        return indices[0];
    };
    EXPECT_EQ(primer_punto(), 0) << "page 0 is blank";
    pc::registros r;
    r.ax = 0x0503;
    pc::interrupcion(0x10, r);
    EXPECT_EQ(primer_punto(), 7) << "colour 7 of the block on page 3";

    // A mode set goes back to page 0.
    fija_modo(0x03);
    EXPECT_EQ(pc::lee_memoria(0x40, 0x62), 0);
    EXPECT_EQ(pc::lee_palabra(0x40, 0x4E), 0);
}

}  // namespace
