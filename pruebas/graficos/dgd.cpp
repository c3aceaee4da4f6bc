// DGD images: the reader, the screen operations with their 16-bit wrap, and the buffer
// operations with their clipping, save-under and scaling.
#include <cstring>
#include <vector>

#ifdef GRAFICOS_BROL1
#include "brol1/teclado.h"
#endif
#include "ficheros_prueba.h"
#include "graficos/graficos.h"
#include "maquina_prueba.h"
#include "pc/hardware/vga.h"

namespace {

class Dgd : public MaquinaPrueba {
  protected:
    directorio_temporal dir;
    std::vector<uint8_t> pantalla = std::vector<uint8_t>(64000, 0);

    void SetUp() override {
        MaquinaPrueba::SetUp();
        pc::registros r;
        r.ax = 0x13;
        pc::interrupcion(0x10, r);
    }
    uint8_t* video() { return &m().memoria[pc::mapa::video]; }
    // The size of a block, in paragraphs, from whichever heap it came.
    uint32_t parrafos(const uint8_t* p) {
        uint32_t direccion = uint32_t(p - m().memoria.data());
        auto en_lejano = m().lejano.bloques.find(direccion);
        return en_lejano != m().lejano.bloques.end() ? en_lejano->second
                                                     : m().cercano.bloques.at(direccion);
    }
    size_t bloques_tomados() { return m().lejano.bloques.size() + m().cercano.bloques.size(); }
    uint8_t en(int x, int y) const { return pantalla[size_t(y * 320 + x)]; }
    // An image whose pixel (x, y) is 1 + (x + 3 y) % 250, never 0.
    static std::vector<uint8_t> imagen(int ancho, int alto) {
        std::vector<uint8_t> p(size_t(ancho * alto));
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x)
                p[size_t(y * ancho + x)] = uint8_t(1 + (x + 3 * y) % 250);
        return p;
    }
};

TEST_F(Dgd, LeeDgdDaLaCabeceraYLosPixeles) {
    escribe_fichero("a.rub", {3, 2, 10, 11, 12, 13, 14, 15, 99, 99});
    uint8_t* d = lee_dgd("a.rub");
    EXPECT_EQ(std::vector<uint8_t>(d, d + 8), (std::vector<uint8_t>{3, 2, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(pc::dos().ficheros.empty());
    // The block is 2 + 3 x 2 bytes: the next block starts right after its paragraphs.
    EXPECT_EQ(parrafos(d), 1u);
}

TEST_F(Dgd, LeeDgdConCabecerasFueraDeRango) {
    struct caso {
        std::vector<uint8_t> bytes;
        uint8_t ancho, alto;
        std::vector<uint8_t> pixeles;
    };
    const caso casos[] = {
        {{2, 2, 7}, 2, 2, {7, 255, 255, 255}},  // the file ends: 255 for each missing byte
        {{2}, 2, 255, {}},                      // no height byte: -1, so no rows
        {{}, 255, 255, {}},
        {{0, 5, 1, 2}, 0, 5, {}},
        {{200, 255, 1, 2}, 200, 255, {}},  // 200 and 255 are negative as signed bytes
        {{255, 2, 1, 2}, 255, 2, {}},      // -1 x 2 + 2 = 0 bytes: still room for the header
        {{1, 255, 1}, 1, 255, {}},         // 1 x -1 + 2 = 1 byte
    };
    for (const caso& c : casos) {
        escribe_fichero("b.rub", c.bytes);
        uint8_t* d = lee_dgd("b.rub");
        EXPECT_EQ(d[0], c.ancho);
        EXPECT_EQ(d[1], c.alto);
        EXPECT_EQ(std::vector<uint8_t>(d + 2, d + 2 + c.pixeles.size()), c.pixeles);
        EXPECT_GE(parrafos(d) * 16, 2 + c.pixeles.size());
    }
}

TEST_F(Dgd, LeeDgdFalla) {
    EXPECT_EQ(1, estado_al_terminar([] { lee_dgd("nada.rub"); }));
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(pc::dos().salida, "No se puede abrir el fichero nada.rub");

    escribe_fichero("c.rub", dgd(100, 100, imagen(100, 100)));
    agota_memoria();
    pc::dos().salida.clear();
    EXPECT_EQ(1, estado_al_terminar([] { lee_dgd("c.rub"); }));
    EXPECT_EQ(pc::dos().salida, "No hay memoria, capullo.");
}

#ifdef GRAFICOS_BROL1
// brol1's library puts the BIOS keyboard handler back before it prints and stops.
TEST_F(Dgd, EnBrol1LeeDgdRestauraElTecladoAntesDeTerminar) {
    uint32_t bios = uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24);
    instala_teclado();
    ASSERT_NE(uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24), bios);
    EXPECT_EQ(1, estado_al_terminar([] { lee_dgd("nada.rub"); }));
    EXPECT_EQ(uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24), bios);
    EXPECT_EQ(pc::dos().salida, "No se puede abrir el fichero nada.rub");
}
#endif

TEST_F(Dgd, PonImagenEnPantallaConTransparenciaYVuelta) {
    // A 20-pixel-wide image at column 310: each row's first 10 pixels at columns 310-319,
    // the other 10 at columns 0-9 of the next screen row.
    std::vector<uint8_t> img = imagen(20, 3);
    img[5] = 0;  // transparent
    video()[5 * 320 + 315] = 0xAB;
    pon_imagen(310, 5, 20, 3, img.data());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x) {
            int pos = (5 + y) * 320 + 310 + x;
            uint8_t esperado = img[size_t(y * 20 + x)] ? img[size_t(y * 20 + x)] : 0xAB;
            ASSERT_EQ(video()[pos], esperado) << x << "," << y;
        }
    // Rows past the bottom go to the undisplayed offsets, then round to the top.
    std::vector<uint8_t> alta = imagen(4, 8);
    pon_imagen(100, 199, 4, 8, alta.data());
    EXPECT_EQ(video()[199 * 320 + 100], alta[0]);
    EXPECT_EQ(video()[64100], alta[4]);  // row 200 of the window, undisplayed
    EXPECT_EQ(video()[164], alta[6 * 4]) << "65536 = 204 rows + 256: row 6 at column 164";
}

TEST_F(Dgd, PonImagenSinTamanoNoDibuja) {
    std::vector<uint8_t> img = imagen(10, 10);
    std::vector<uint8_t> antes(video(), video() + 65536);
    for (auto [w, h] :
         {std::pair<int8_t, int8_t>{0, 5}, {5, 0}, {int8_t(-128), 5}, {5, int8_t(200)}})
        pon_imagen(50, 50, w, h, img.data());
    EXPECT_EQ(0, std::memcmp(antes.data(), video(), 65536));
}

TEST_F(Dgd, CortaYPonCorteDejanLaPantallaComoEstaba) {
    for (int i = 0; i < 65536; ++i) video()[i] = uint8_t(i * 13);
    std::vector<uint8_t> antes(video(), video() + 65536);
    size_t bloques = bloques_tomados();
    uint8_t* b = corta(300, 190, 40, 20);
    EXPECT_EQ(b[0], antes[190 * 320 + 300]);
    EXPECT_EQ(b[20], antes[191 * 320]) << "past column 319 the row goes on at column 0";
    std::memset(video(), 0, 65536);
    pon_corte(300, 190, 40, 20, b);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            int pos = uint16_t((190 + y) * 320 + 300 + x);
            ASSERT_EQ(video()[pos], antes[size_t(pos)]) << x << "," << y;
        }
    EXPECT_EQ(bloques_tomados(), bloques) << "pon_corte gives the block back";

    agota_memoria();
    EXPECT_EQ(1, estado_al_terminar([] { corta(0, 0, 100, 100); }));
    EXPECT_EQ(pc::dos().salida,
              "No hay memoria, \xAD"
              "CAPULLO!");
}

TEST_F(Dgd, PonPuntoSoloDentroDeLaPantalla) {
    struct caso {
        int16_t x, y;
        bool escribe;
    };
    const caso casos[] = {{319, 199, true}, {0, 0, true},    {320, 0, false},
                          {-1, 5, false},   {0, 200, false}, {5, -1, false}};
    for (const caso& c : casos) {
        std::vector<uint8_t> p(64002, 0);
        pon_punto(9, c.x, c.y, p.data() + 1);
        int escritos = 0;
        for (uint8_t v : p) escritos += v == 9;
        EXPECT_EQ(escritos, c.escribe ? 1 : 0) << c.x << "," << c.y;
        if (c.escribe) {
            EXPECT_EQ(p[size_t(1 + c.y * 320 + c.x)], 9);
        }
    }
}

TEST_F(Dgd, PonImagenRecortadaDejaFueraLoQueNoCabe) {
    std::vector<uint8_t> img = imagen(130, 124);
    pon_imagen_recortada(95, -100, 130, 124, img.data(), pantalla.data());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            bool dentro = y < 24 && x >= 95 && x < 225;
            uint8_t esperado = dentro ? img[size_t((y + 100) * 130 + x - 95)] : 0;
            ASSERT_EQ(en(x, y), esperado) << x << "," << y;
        }
    std::fill(pantalla.begin(), pantalla.end(), 0);
    pon_imagen_recortada(95, -124, 130, 124, img.data(), pantalla.data());
    pon_imagen_recortada(-130, 10, 130, 124, img.data(), pantalla.data());
    pon_imagen_recortada(300, 190, 130, 124, img.data(), pantalla.data());
    int escritos = 0;
    for (uint8_t v : pantalla) escritos += v != 0;
    EXPECT_EQ(escritos, 20 * 10) << "only the corner at (300, 190) shows";
}

TEST_F(Dgd, GuardaYPonBloqueRestauran) {
    for (int i = 0; i < 64000; ++i) pantalla[size_t(i)] = uint8_t(i * 31 + 7);
    std::vector<uint8_t> antes = pantalla;
    std::vector<uint8_t> img = imagen(30, 20);
    for (size_t i = 0; i < img.size(); i += 3) img[i] = 0;  // transparent pixels
    std::vector<uint8_t> fondo(2 + 30 * 20, 0xEE);
    pon_imagen_guarda(100, 50, 30, 20, img.data(), fondo.data(), pantalla.data());
    EXPECT_EQ(fondo[0], 30);
    EXPECT_EQ(fondo[1], 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint8_t viejo = antes[size_t((50 + y) * 320 + 100 + x)];
            ASSERT_EQ(fondo[size_t(2 + y * 30 + x)], viejo) << "saved under transparent pixels too";
            uint8_t p = img[size_t(y * 30 + x)];
            ASSERT_EQ(en(100 + x, 50 + y), p ? p : viejo);
        }
    pon_bloque(100, 50, 30, 20, fondo.data() + 2, pantalla.data());
    EXPECT_EQ(pantalla, antes);
}

TEST_F(Dgd, CortaImagenEscribeLosBytesBajosDelTamano) {
    for (int i = 0; i < 64000; ++i) pantalla[size_t(i)] = uint8_t(i % 251);
    std::vector<uint8_t> dibujo(2 + 130 * 159);
    corta_imagen(dibujo.data(), 20, 30, 130, 159, pantalla.data());
    EXPECT_EQ(dibujo[0], 0x82);
    EXPECT_EQ(dibujo[1], 0x9F);
    for (int y = 0; y < 159; ++y)
        ASSERT_EQ(0, std::memcmp(&dibujo[size_t(2 + y * 130)],
                                 &pantalla[size_t((30 + y) * 320 + 20)], 130));
    // Drawn back at full size when the header bytes are read unsigned.
    std::vector<uint8_t> otra(64000, 0);
    pon_imagen_recortada(20, 30, dibujo[0], dibujo[1], dibujo.data() + 2, otra.data());
    for (int y = 0; y < 159; ++y)
        for (int x = 0; x < 130; ++x) {
            uint8_t v = en(20 + x, 30 + y);
            ASSERT_EQ(otra[size_t((30 + y) * 320 + 20 + x)], v);
        }
}

TEST_F(Dgd, PonImagenEscaladaRepiteOSaltaPixeles) {
    std::vector<uint8_t> dos = dgd(2, 2, {1, 2, 3, 4});
    pon_imagen_escalada(10, 10, 4, 4, dos.data(), pantalla.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(en(10 + x, 10 + y), 1 + (y / 2) * 2 + x / 2);
    std::vector<uint8_t> cuatro = dgd(4, 4, imagen(4, 4));
    pon_imagen_escalada(50, 50, 2, 2, cuatro.data(), pantalla.data());
    EXPECT_EQ(en(50, 50), cuatro[2 + 0]);
    EXPECT_EQ(en(51, 50), cuatro[2 + 2]);
    EXPECT_EQ(en(50, 51), cuatro[2 + 8]);
    EXPECT_EQ(en(51, 51), cuatro[2 + 10]);
    std::vector<uint8_t> transparente = dgd(2, 1, {0, 5});
    pantalla[100 * 320 + 100] = 0x44;
    pon_imagen_escalada(100, 100, 4, 1, transparente.data(), pantalla.data());
    EXPECT_EQ(en(100, 100), 0x44);
    EXPECT_EQ(en(102, 100), 5);
}

TEST_F(Dgd, TamanosNulosONegativosNoEscriben) {
    std::fill(pantalla.begin(), pantalla.end(), 3);
    std::vector<uint8_t> img = dgd(4, 4, imagen(4, 4));
    std::vector<uint8_t> fondo(64, 0);
    for (auto [w, h] : {std::pair<int16_t, int16_t>{0, 4}, {4, 0}, {-2, 4}, {4, -3}}) {
        pon_imagen_escalada(5, 5, w, h, img.data(), pantalla.data());
        borra_zona(5, 5, w, h, pantalla.data());
        pon_imagen_guarda(5, 5, w, h, img.data() + 2, fondo.data(), pantalla.data());
    }
    EXPECT_EQ(pantalla, std::vector<uint8_t>(64000, 3));
    borra_zona(5, 5, 4, 2, pantalla.data());
    EXPECT_EQ(en(5, 5), 0);
    EXPECT_EQ(en(8, 6), 0);
    EXPECT_EQ(en(9, 6), 3);
    EXPECT_EQ(en(5, 7), 3);
}

TEST_F(Dgd, LasOperacionesDeBufferNoEscribenFueraDeEl) {
    // A rectangle that some arithmetic puts partly outside the buffer: the bytes beside it
    // stay as they were.
    std::vector<uint8_t> grande(64000 + 2 * 4096, 0x5A);
    uint8_t* p = grande.data() + 4096;
    std::vector<uint8_t> img = imagen(40, 40);
    std::vector<uint8_t> fondo(2 + 40 * 40);
    pon_imagen_guarda(300, 190, 40, 40, img.data(), fondo.data(), p);
    pon_bloque(300, 190, 40, 40, img.data(), p);
    borra_zona(-10, -5, 40, 40, p);
    pon_imagen_escalada(300, 190, 40, 40, dgd(40, 40, img).data(), p);
    for (size_t i = 0; i < 4096; ++i) {
        ASSERT_EQ(grande[i], 0x5A) << "before the buffer at " << i;
        ASSERT_EQ(grande[4096 + 64000 + i], 0x5A) << "after the buffer at " << i;
    }
}

}  // namespace
