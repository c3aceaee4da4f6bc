// brol1's title sequence with the game's own pictures: the warning, each picture alone, the
// slide, the white flash, and the wait for a key.
#include <cstring>
#include <vector>

#include "graficos/graficos.h"
#include "partida.h"

namespace {

class Presentacion : public Partida {
  protected:
    std::vector<uint8_t> hoja, pres2;
    std::vector<uint8_t> paleta_pres1, paleta_pres2;  // as the DAC holds them
    struct rect {
        int x, y, w, h, sola_x, sola_y;
    };
    static constexpr rect cuadros_hoja[4] = {{0, 0, 130, 124, 95, 38},
                                             {187, 40, 123, 159, 94, 40},
                                             {0, 125, 50, 35, 135, 82},
                                             {60, 125, 52, 57, 134, 71}};

    void SetUp() override {
        Partida::SetUp();
        pc::configuracion conf;
        conf.eco = false;
        pc::arranca_maquina(conf, nullptr);
        hoja.resize(64000);
        carga_pcx("pres1.pcx", hoja.data());
        paleta_pres1.assign(paleta_antigua, paleta_antigua + 768);
        pres2.resize(64000);
        carga_pcx("pres2.pcx", pres2.data());
        paleta_pres2.assign(paleta_antigua, paleta_antigua + 768);
        pc::detiene_maquina();
    }

    // Picture i (0-3) drawn on black at (x, y), turned by 180 degrees if asked, over `f`.
    void pon(std::vector<uint8_t>& f, int i, int x, int y, bool girado = false) const {
        const rect& r = cuadros_hoja[i];
        for (int j = 0; j < r.h; ++j)
            for (int k = 0; k < r.w; ++k) {
                int sx = girado ? r.w - 1 - k : k, sy = girado ? r.h - 1 - j : j;
                uint8_t p = hoja[size_t((r.y + sy) * 320 + r.x + sx)];
                int fx = x + k, fy = y + j;
                if (p && fx >= 0 && fx < 320 && fy >= 0 && fy < 200) f[size_t(fy * 320 + fx)] = p;
            }
    }
    // Frame n of the slide (159 down to 1); 160 stands for the empty screen before it.
    std::vector<uint8_t> diapositiva(int n) const {
        std::vector<uint8_t> f(64000, 0);
        if (n > 159) return f;
        pon(f, 1, 84, n + 39);
        pon(f, 0, 84, 10 - n, true);
        return f;
    }
    // A refresh that falls inside a copy to the screen: the first `corte` bytes come from the
    // new frame and the rest from the one before. Gives the cut, or -1.
    static int corte_entre(const std::vector<uint8_t>& visto, const std::vector<uint8_t>& nuevo,
                           const std::vector<uint8_t>& viejo) {
        int p = 0;
        while (p < 64000 && visto[size_t(p)] == nuevo[size_t(p)]) ++p;
        for (int q = p; q < 64000; ++q)
            if (visto[size_t(q)] != viejo[size_t(q)]) return -1;
        return p;
    }
};

TEST_F(Presentacion, ElAvisoEnTextoYSuFundido) {
    corre({}, 1);
    // Five lines down, four spaces in, on the text screen.
    const std::string& pantalla = textos.at(100);
    EXPECT_EQ(pantalla.substr(5 * 80, 80),
              "    Las Autoridades de ropa interior advierten que jugar" + std::string(24, ' '));
    EXPECT_EQ(pantalla.substr(6 * 80, 80),
              "    a este juego puede ser perjudicial para la HIGIENE." + std::string(25, ' '));
    EXPECT_EQ(dac_en(100)[7 * 3], 42) << "grey text at full brightness during the 3 s";
    int64_t negro = -1;
    for (auto& [k, d] : dacs)
        if (negro < 0 && k > 100 && d == std::vector<uint8_t>(768, 0)) negro = k;
    EXPECT_GE(negro, 210 + 42);  // 3 s, then one step a refresh until 42 reaches 0
    EXPECT_LE(negro, 210 + 64 + 3);
}

TEST_F(Presentacion, CadaCuadroSoloEnSuSitioYEnSuOrden) {
    corre({}, 1);
    // Each picture fully faded in, alone on black, at its place: 2, 4, 1, 3.
    int64_t anterior = 0;
    for (int i : {1, 3, 0, 2}) {
        std::vector<uint8_t> solo(64000, 0);
        pon(solo, i, cuadros_hoja[i].sola_x, cuadros_hoja[i].sola_y);
        int64_t visto = -1;
        for (auto& [k, f] : cuadros)
            if (visto < 0 && k > anterior && f == solo && dac_en(k) == paleta_pres1) visto = k;
        EXPECT_GT(visto, anterior) << "picture " << i + 1 << " alone, in its colours";
        anterior = visto;
    }
}

TEST_F(Presentacion, LaDiapositivaYElDestelloBlanco) {
    corre({}, 1);
    // Every refresh from the first frame of the slide to pres2.pcx is one frame of the slide
    // over the one before it (the copies are not synchronised with the display), in order.
    // It begins once the palette has come up over the empty screen.
    int n = 159;
    int64_t inicio = -1, fin = -1;
    bool vacia_en_color = false;
    for (auto& [k, f] : cuadros) {
        bool en_blanco = f == std::vector<uint8_t>(64000, 0);
        vacia_en_color = vacia_en_color || (en_blanco && dac_en(k) == paleta_pres1);
        if (inicio < 0 && (!vacia_en_color || en_blanco)) continue;
        if (corte_entre(f, pres2, diapositiva(1)) > 0) {
            fin = k;
            break;
        }
        if (inicio < 0) inicio = k;
        while (n >= 1 && corte_entre(f, diapositiva(n), diapositiva(n + 1)) < 0) --n;
        ASSERT_GE(n, 1) << "refresh " << k << " is no frame of the slide";
    }
    ASSERT_GT(inicio, 0);
    ASSERT_GT(fin, inicio);
    EXPECT_EQ(n, 1) << "the slide ends with its last frame";
    // It lasts as long as on a PC of its time: between one and three seconds.
    EXPECT_GE(fin - inicio, 70);
    EXPECT_LE(fin - inicio, 210);
    // pres2.pcx goes on under a black palette, flashes white and fades to its colours.
    int64_t blanco = -1, listo = -1;
    for (auto& [k, d] : dacs) {
        if (k < fin) continue;
        if (blanco < 0 && d == std::vector<uint8_t>(768, 63)) blanco = k;
        if (blanco > 0 && listo < 0 && d == paleta_pres2) listo = k;
    }
    ASSERT_GT(blanco, 0) << "no white flash";
    EXPECT_EQ(cuadros.at(blanco), pres2);
    EXPECT_LE(listo - blanco, 65);
    EXPECT_GE(listo - blanco, 50);
}

TEST_F(Presentacion, LaPantallaDeTituloEsperaUnaTecla) {
    pc::configuracion conf;
    conf.max_refrescos = 2500;
    EXPECT_EQ(corre({}, 1, conf, nullptr, false), 124);
    EXPECT_EQ(cuadros.rbegin()->second, pres2);
    EXPECT_EQ(dacs.rbegin()->second, paleta_pres2);
    EXPECT_EQ(inicio_nivel, -1);
}

}  // namespace
