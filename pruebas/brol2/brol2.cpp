// brol2 run whole on a headless machine with scripted keys, checked on the screen it leaves.
#include "brol2/brol2.h"

#include <cstring>
#include <vector>

#include "ficheros_prueba.h"
#include "maquina_prueba.h"
#include "pc/configuracion/opciones.h"
#include "pc/hardware/vga.h"

namespace {

constexpr int ancho = 12, alto = 10;

class Brol2 : public MaquinaPrueba {
  protected:
    directorio_temporal dir;
    std::vector<uint8_t> fondo = std::vector<uint8_t>(64000);
    std::vector<uint8_t> sprite = std::vector<uint8_t>(ancho * alto);

    void SetUp() override {
        for (int i = 0; i < 64000; ++i) fondo[size_t(i)] = uint8_t(1 + (i % 320 + i / 320) % 90);
        for (int i = 0; i < ancho * alto; ++i) sprite[size_t(i)] = uint8_t(200 + i % 50);
        sprite[size_t(4 * ancho + 5)] = 0;  // a transparent hole
        std::vector<uint8_t> paleta(768);
        for (int i = 0; i < 768; ++i) paleta[size_t(i)] = uint8_t(i);
        escribe_fichero("brol2.pcx", pcx_simple(fondo, paleta));
        escribe_fichero("brol2.rub", dgd(ancho, alto, sprite));
    }

    // Runs brol2 with these key events ("REFRESH KEY down|up" lines) for `refrescos`
    // refreshes at most; returns whether it ended by itself (Ctrl+Q).
    bool ejecuta(const std::string& guion, int64_t refrescos = 400) {
        pc::configuracion conf;
        std::string error;
        EXPECT_TRUE(pc::lee_guion(guion, "guion", conf.guion, error)) << error;
        conf.max_refrescos = refrescos;
        arranca(conf);
        try {
            principal_brol2();
            return true;
        } catch (const pc::fin_programa& fin) {
            EXPECT_EQ(fin.estado, 124);
            return false;
        }
    }

    // The screen that the background and the sprite drawn at these places in turn give,
    // computed with the video window's 16-bit offsets.
    std::vector<uint8_t> esperada(const std::vector<std::pair<uint16_t, uint16_t>>& lugares) {
        std::vector<uint8_t> v(65536, 0);
        std::memcpy(v.data(), fondo.data(), 64000);
        for (auto [columna, fila] : lugares) {
            uint16_t pos = uint16_t(fila * 320 + columna);
            for (int y = 0; y < alto; ++y, pos = uint16_t(pos + 320 - ancho))
                for (int x = 0; x < ancho; ++x, ++pos)
                    if (uint8_t p = sprite[size_t(y * ancho + x)]) v[pos] = p;
        }
        return v;
    }
    std::vector<uint8_t> ventana() const {
        const uint8_t* v = &pc::la_maquina().memoria[pc::mapa::video];
        return std::vector<uint8_t>(v, v + 65536);
    }
};

// Presses and releases each key in turn, one every few refreshes.
std::string pulsaciones(const std::vector<std::string>& teclas, int desde = 10) {
    std::string g;
    int r = desde;
    for (const std::string& t : teclas) {
        g += std::to_string(r) + " " + t + " down\n" + std::to_string(r + 1) + " " + t + " up\n";
        r += 3;
    }
    return g;
}

TEST_F(Brol2, SinTeclasLaPantallaNoCambia) {
    EXPECT_FALSE(ejecuta("", 100));
    EXPECT_EQ(pc::vga().modo, 0x13);
    EXPECT_EQ(ventana(), esperada({{100, 100}}));
    for (int c = 0; c < 256; ++c) EXPECT_EQ(pc::vga().dac[c][0], (3 * c) % 256 >> 2);
}

TEST_F(Brol2, LaDerechaDibujaTresColumnasMasAllaYDejaElRastro) {
    EXPECT_FALSE(ejecuta(pulsaciones({"right"}), 100));
    EXPECT_EQ(ventana(), esperada({{100, 100}, {103, 100}}));
}

TEST_F(Brol2, LasCuatroFlechasDelBloqueYDelTecladoNumerico) {
    EXPECT_FALSE(ejecuta(pulsaciones({"up", "left", "down", "kp6", "kp8", "kp4", "kp2"}), 100));
    EXPECT_EQ(ventana(), esperada({{100, 100},
                                   {100, 97},
                                   {97, 97},
                                   {97, 100},
                                   {100, 100},
                                   {100, 97},
                                   {97, 97},
                                   {97, 100}}));
}

TEST_F(Brol2, TreintaYCuatroArribasDanLaVueltaPorArriba) {
    std::vector<std::string> arribas(34, "up");
    std::vector<std::pair<uint16_t, uint16_t>> lugares;
    for (int i = 0; i <= 34; ++i) lugares.push_back({100, uint16_t(100 - 3 * i)});
    EXPECT_FALSE(ejecuta(pulsaciones(arribas), 200));
    EXPECT_EQ(lugares.back().second, 65534);
    std::vector<uint8_t> v = ventana();
    EXPECT_EQ(v, esperada(lugares));
    // Its first two rows went to the undisplayed offsets, the third to row 0, column 100.
    EXPECT_EQ(v[64996], sprite[0]);
    EXPECT_EQ(v[65316], sprite[ancho]);
    EXPECT_EQ(v[100], sprite[2 * ancho]);
}

TEST_F(Brol2, OtrasTeclasNoMuevenNada) {
    std::string g = pulsaciones({"q", "home", "f1", "end", "a", "enter", "esc"});
    g += "40 lshift down\n41 q down\n42 q up\n43 lshift up\n";  // Q
    EXPECT_FALSE(ejecuta(g, 100));
    EXPECT_EQ(ventana(), esperada({{100, 100}}));
}

TEST_F(Brol2, ControlQTerminaEnModoTexto) {
    EXPECT_TRUE(ejecuta("20 ctrl down\n21 q down\n22 q up\n23 ctrl up\n"));
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_LE(m().refresco, 23) << "it ends at once";
}

TEST_F(Brol2, SinFicherosTerminaConSuMensaje) {
    std::remove("brol2.rub");
    pc::configuracion conf;
    arranca(conf);
    EXPECT_EQ(1, estado_al_terminar([] { principal_brol2(); }));
    EXPECT_EQ(pc::dos().salida, "No se puede abrir el fichero brol2.rub");

    escribe_fichero("brol2.rub", dgd(ancho, alto, sprite));
    std::remove("brol2.pcx");
    arranca(conf);
    EXPECT_EQ(1, estado_al_terminar([] { principal_brol2(); }));
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(pc::dos().salida, "No se puede abrir el fichero brol2.pcx");
}

}  // namespace
