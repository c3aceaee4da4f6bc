// The level of brol1 with the game's own data, checked frame by frame against what the
// pictures and the sprites say the screen holds.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graficos/graficos.h"
#include "partida.h"
#include "pc/controladores/xms.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/vga.h"

namespace {

class Nivel : public Partida {
  protected:
    std::vector<uint8_t> brol1, fondo[4];
    std::vector<uint8_t> sprite[6];

    void SetUp() override {
        Partida::SetUp();
        pc::configuracion conf;
        conf.eco = false;
        pc::arranca_maquina(conf, nullptr);
        brol1 = decodifica("brol1.pcx");
        for (int i = 0; i < 4; ++i) fondo[i] = decodifica(std::to_string(i + 1) + "de1.pcx");
        const char* nombres[6] = {"frente.rub",  "izqu.rub",  "der.rub",
                                  "frented.rub", "izqud.rub", "derd.rub"};
        for (int i = 0; i < 6; ++i) {
            uint8_t* d = lee_dgd(nombres[i]);
            sprite[i].assign(d, d + 2 + d[0] * d[1]);
        }
        pc::detiene_maquina();
    }

    static std::vector<uint8_t> decodifica(const std::string& nombre) {
        std::vector<uint8_t> p(64000);
        carga_pcx(nombre.c_str(), p.data());
        return p;
    }

    // The background after k frames of the level: each new row enters at the top, row 0 of
    // each picture first, and all the rest moves down one.
    std::vector<uint8_t> fondo_tras(int k) const {
        std::vector<uint8_t> f(64000);
        for (int r = 0; r < 200; ++r) {
            int entrada = k - 1 - r;  // frames since this row came in; below 0, brol1.pcx's
            const uint8_t* fila = entrada < 0
                                      ? &brol1[size_t(r - k) * 320]
                                      : &fondo[(entrada / 200) % 4][size_t(entrada % 200) * 320];
            std::memcpy(&f[size_t(r) * 320], fila, 320);
        }
        return f;
    }

    void dibuja(std::vector<uint8_t>& f, int s, int x, int y) const {
        const std::vector<uint8_t>& d = sprite[s];
        for (int j = 0; j < d[1]; ++j)
            for (int i = 0; i < d[0]; ++i)
                if (uint8_t p = d[size_t(2 + j * d[0] + i)]) f[size_t((y + j) * 320 + x + i)] = p;
    }

    // The screen of frame k with the sprite s at (x, y), with or without the beam above it.
    std::vector<uint8_t> cuadro(int k, int s, int x, int y, bool rayo) const {
        std::vector<uint8_t> f = fondo_tras(k);
        dibuja(f, s, x, y);
        if (rayo)
            for (int r = 0; r < y; ++r)
                for (int i = 0; i < 3; ++i) f[size_t(r * 320 + x + 15 + i)] = i == 1 ? 70 : 130;
        return f;
    }

    // Where the given sprite is drawn in a frame, searched over the whole screen.
    bool sprite_en(const std::vector<uint8_t>& f, int s, int x, int y) const {
        const std::vector<uint8_t>& d = sprite[s];
        for (int j = 0; j < d[1]; ++j)
            for (int i = 0; i < d[0]; ++i) {
                uint8_t p = d[size_t(2 + j * d[0] + i)];
                if (p && f[size_t((y + j) * 320 + x + i)] != p) return false;
            }
        return true;
    }
    std::pair<int, int> busca_sprite(const std::vector<uint8_t>& f, int s) const {
        for (int y = 0; y + sprite[s][1] <= 200; ++y)
            for (int x = 0; x + sprite[s][0] <= 320; ++x)
                if (sprite_en(f, s, x, y)) return {x, y};
        return {-1, -1};
    }
    const std::vector<uint8_t>& ultimo() const { return cuadros.rbegin()->second; }
};

TEST_F(Nivel, ElPrimerCuadroSeFundeDesdeNegroYLuegoElFondoBaja) {
    corre({}, 260);
    ASSERT_GE(inicio_nivel, 0) << "the level never started";
    // Before the loop: brol1.pcx upright with the front sprite at (5, 5), never shown in full
    // colour at once: it rises from black over 64 refreshes.
    std::vector<uint8_t> primero = brol1;
    dibuja(primero, frente, 5, 5);
    int64_t negro = -1;
    for (auto& [k, f] : cuadros)
        if (negro < 0 && k < inicio_nivel && f == primero &&
            dac_en(k) == std::vector<uint8_t>(768, 0))
            negro = k;
    ASSERT_GE(negro, 0) << "the first frame never stands under a black palette";
    EXPECT_GE(inicio_nivel - negro, 63);
    EXPECT_LE(inicio_nivel - negro, 66);
    EXPECT_NE(dac_en(negro + 32), paleta_brol1) << "half way it is still fading in";
    for (int c = 0; c < 768; ++c) ASSERT_LE(dac_en(negro + 32)[size_t(c)], paleta_brol1[size_t(c)]);

    // Frame k is shown at the level's refresh k: k rows of the pictures have come in.
    for (int k : {1, 2, 50, 199, 200, 201, 250})
        EXPECT_EQ(cuadros.at(inicio_nivel + k), cuadro(k, frente, 5, 5, false)) << "frame " << k;
    // After 200 frames 1de1.pcx fills the screen upside down; frame 201 brings row 0 of 2de1.
    const std::vector<uint8_t>& f200 = cuadros.at(inicio_nivel + 200);
    EXPECT_EQ(0, std::memcmp(&f200[199 * 320], &fondo[0][0], 320));
    EXPECT_EQ(0, std::memcmp(&f200[0], &fondo[0][199 * 320], 320));
    EXPECT_EQ(0, std::memcmp(&cuadros.at(inicio_nivel + 201)[0], &fondo[1][0], 320));
}

TEST_F(Nivel, LosMovimientosYSusLimites) {
    const int ancho = sprite[frente][0], alto = sprite[frente][1];
    struct caso {
        std::vector<const char*> teclas;
        std::vector<std::pair<int, int>> finales;  // where it may stand at the end
        int sprite;
    };
    // Down: 4 rows a frame while above 196 - height; right: 3 columns while left of 317 -
    // width; at the bound the front sprite is drawn again. Up and Down together: 2 rows down
    // a frame, then it rocks between two rows at the bound. Left and Right: no move, the
    // right-moving sprite.
    int abajo = 5 + (196 - alto - 5 + 3) / 4 * 4;
    ASSERT_EQ((196 - alto) % 2, 0) << "the rocking rows below assume an even bound";
    int derecha = 5 + (317 - ancho - 5 + 2) / 3 * 3;
    const caso casos[] = {
        {{"down"}, {{5, abajo}}, frente},
        {{"right"}, {{derecha, 5}}, frente},
        {{"left"}, {{2, 5}}, frente},
        {{"left", "right"}, {{5, 5}}, der},
        {{"down", "up"}, {{5, 197 - alto}, {5, 199 - alto}}, frente},
    };
    for (const caso& c : casos) {
        corre_con_teclas(c.teclas, 10, 200);
        auto donde = busca_sprite(ultimo(), c.sprite);
        EXPECT_NE(std::find(c.finales.begin(), c.finales.end(), donde), c.finales.end())
            << c.teclas[0] << (c.teclas.size() > 1 ? "+" : "") << " ended at " << donde.first << ","
            << donde.second;
        EXPECT_LE(donde.second + alto, 199) << "never over row 199";
        EXPECT_LE(donde.first + ancho, 319) << "the right column at most 318";
    }
    // While moving, the moving sprite: Right held shows der at 8, 11, ...
    corre_con_teclas({"right"}, 10, 14);
    EXPECT_TRUE(sprite_en(cuadros.at(inicio_nivel + 12), der, 11, 5));
    // Up stops at row 11: a little down first, then up for long.
    corre({{10, "down", true}, {30, "down", false}, {31, "up", true}}, 120);
    EXPECT_EQ(busca_sprite(ultimo(), frente), std::make_pair(5, 11));
}

TEST_F(Nivel, ElRayoDuraCincoCuadrosYElSpriteQueDispara) {
    corre({{10, "space", true}, {11, "space", false}}, 30);
    // Taken in frame 11: the counter goes 10 (set) .. and the beam shows on frames 11-15 with
    // the firing sprite, frame 16 onward the front sprite and no beam.
    for (int k = 8; k <= 24; ++k) {
        bool con_rayo = k >= 11 && k <= 15;
        EXPECT_EQ(cuadros.at(inicio_nivel + k),
                  cuadro(k, con_rayo ? frented : frente, 5, 5, con_rayo))
            << "frame " << k;
    }
    // Held, it fires every ten frames; moving at counter 5 shows the firing side sprite.
    corre({{10, "space", true}, {14, "right", true}}, 40);
    for (int k : {11, 21, 31})
        EXPECT_EQ(
            cuadros.at(inicio_nivel + k)[size_t(320 + 5 + 3 * (k - 14 > 0 ? k - 14 : 0) + 16)], 70)
            << "a new shot at frame " << k;
    EXPECT_EQ(busca_sprite(cuadros.at(inicio_nivel + 15), derd), std::make_pair(8, 5));
    EXPECT_EQ(busca_sprite(cuadros.at(inicio_nivel + 16), derd), std::make_pair(11, 5))
        << "counter 5: standing still would show frente, moving shows derd";
    EXPECT_EQ(busca_sprite(cuadros.at(inicio_nivel + 17), der), std::make_pair(14, 5));
}

TEST_F(Nivel, EscFundeYTerminaConEstadoCero) {
    int estado = corre({{40, "esc", true}}, 400);
    EXPECT_EQ(estado, 0);
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(vector_9_al_final, vector_9_bios);
    EXPECT_EQ(salida,
              "\n\n\n\n\n    Las Autoridades de ropa interior advierten que jugar \n"
              "    a este juego puede ser perjudicial para la HIGIENE.");
    EXPECT_TRUE(pc::xms().bloques.empty()) << "the block is freed";
    // The frame in which Esc is seen is not drawn: frame 40 stays while the palette fades.
    int64_t ultimo_modo_19 = cuadros.rbegin()->first;
    EXPECT_GE(ultimo_modo_19 - (inicio_nivel + 41), 63);
    for (int64_t k = inicio_nivel + 41; k <= ultimo_modo_19; ++k)
        ASSERT_EQ(cuadros.at(k), cuadro(40, frente, 5, 5, false)) << k;
    EXPECT_EQ(dac_en(ultimo_modo_19), std::vector<uint8_t>(768, 0));
}

}  // namespace
