// The PCX loaders: the run-length decoder's edge cases, reads past the end of the file, and
// what each loader leaves alone; the wide decoder, each way it goes, against the plain one.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ficheros_prueba.h"
#include "graficos/graficos.h"
#include "graficos/rle_pcx.h"
#include "maquina_prueba.h"
#include "pc/hardware/vga.h"
#include "pcx_referencia.h"

namespace {

class Pcx : public MaquinaPrueba {
  protected:
    directorio_temporal dir;
    std::vector<uint8_t> pantalla = std::vector<uint8_t>(64000, 0x77);

    // A file: the header, then `datos`, then the marker and a palette where byte i is i.
    static std::vector<uint8_t> fichero(const std::vector<uint8_t>& datos, uint8_t marca = 12) {
        std::vector<uint8_t> f(128, 0xEE);  // the header is never read
        f.insert(f.end(), datos.begin(), datos.end());
        f.push_back(marca);
        for (int i = 0; i < 768; ++i) f.push_back(uint8_t(i));
        return f;
    }
    // Pixels up to `hasta` in runs of 63 of colour 1.
    static void rellena(std::vector<uint8_t>& datos, int desde, int hasta) {
        for (; hasta - desde >= 63; desde += 63) datos.push_back(0xFF), datos.push_back(1);
        if (hasta > desde) datos.push_back(uint8_t(0xC0 | (hasta - desde))), datos.push_back(1);
    }
};

TEST_F(Pcx, BytesDeRachaYPixelesSueltos) {
    // 192 is one pixel; 193 a run of one; 255 a run of 63; a run crosses the end of row 0.
    std::vector<uint8_t> datos{192, 193, 7, 255, 9};
    rellena(datos, 65, 300);
    datos.insert(datos.end(), {0xC0 | 40, 5});  // pixels 300-339: over the row's end
    rellena(datos, 340, 64000);
    escribe_fichero("a.pcx", fichero(datos));
    carga_pcx("a.pcx", pantalla.data());
    EXPECT_EQ(pantalla[0], 192);
    EXPECT_EQ(pantalla[1], 7);
    for (int i = 2; i < 65; ++i) ASSERT_EQ(pantalla[size_t(i)], 9) << i;
    EXPECT_EQ(pantalla[65], 1);
    for (int i = 300; i < 340; ++i) ASSERT_EQ(pantalla[size_t(i)], 5) << i;
    EXPECT_EQ(pantalla[320 + 19], 5) << "the run goes on in row 1";
    EXPECT_EQ(pantalla[340], 1);
    EXPECT_EQ(pantalla[63999], 1);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(paleta_antigua[i], (i & 0xFF) >> 2) << i;
}

TEST_F(Pcx, UnaRachaQuePasaDelFinalSeCortaYLoQueSigueEsLaMarca) {
    std::vector<uint8_t> datos;
    rellena(datos, 0, 63990);
    datos.insert(datos.end(), {0xC0 | 20, 3});  // 10 of its 20 pixels fit
    // No marker is added by hand: the next byte is taken as the marker, and the palette
    // starts right after it.
    std::vector<uint8_t> f(128, 0);
    f.insert(f.end(), datos.begin(), datos.end());
    f.push_back(0x99);  // taken as the marker
    for (int i = 0; i < 768; ++i) f.push_back(uint8_t(4 * (i % 64)));
    escribe_fichero("b.pcx", f);
    carga_pcx("b.pcx", pantalla.data());
    for (int i = 63990; i < 64000; ++i) ASSERT_EQ(pantalla[size_t(i)], 3);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(paleta_antigua[i], i % 64) << i;
}

TEST_F(Pcx, LaMarcaNoSeComprueba) {
    std::vector<uint8_t> datos;
    rellena(datos, 0, 64000);
    escribe_fichero("doce.pcx", fichero(datos, 12));
    escribe_fichero("otra.pcx", fichero(datos, 0x42));
    carga_pcx("doce.pcx", pantalla.data());
    std::vector<uint8_t> con_doce = pantalla;
    std::vector<uint8_t> paleta_doce(paleta_antigua, paleta_antigua + 768);
    std::fill(pantalla.begin(), pantalla.end(), 0);
    carga_pcx("otra.pcx", pantalla.data());
    EXPECT_EQ(pantalla, con_doce);
    EXPECT_EQ(std::vector<uint8_t>(paleta_antigua, paleta_antigua + 768), paleta_doce);
}

TEST_F(Pcx, PaletaDeOchoASeisBits) {
    std::vector<uint8_t> datos;
    rellena(datos, 0, 64000);
    std::vector<uint8_t> f(128, 0);
    f.insert(f.end(), datos.begin(), datos.end());
    f.push_back(12);
    std::vector<uint8_t> paleta(768, 0);
    paleta[0] = 255, paleta[1] = 4, paleta[2] = 3, paleta[3] = 252, paleta[4] = 128;
    f.insert(f.end(), paleta.begin(), paleta.end());
    escribe_fichero("p.pcx", f);
    carga_pcx("p.pcx", pantalla.data());
    EXPECT_EQ(paleta_antigua[0], 63);
    EXPECT_EQ(paleta_antigua[1], 1);
    EXPECT_EQ(paleta_antigua[2], 0);
    EXPECT_EQ(paleta_antigua[3], 63);
    EXPECT_EQ(paleta_antigua[4], 32);
}

TEST_F(Pcx, UnFicheroCortoDaColor255YPaletaBlanca) {
    struct caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
        int pixeles_del_fichero;
    };
    std::vector<uint8_t> con_datos(128, 0);
    con_datos.insert(con_datos.end(), {5, 6, 0xC3, 7});  // 5 pixels, then the file ends
    const caso casos[] = {{"vacio.pcx", {}, 0},
                          {"cabecera.pcx", std::vector<uint8_t>(128, 0), 0},
                          {"datos.pcx", con_datos, 5}};
    for (const caso& c : casos) {
        escribe_fichero(c.nombre, c.bytes);
        std::fill(pantalla.begin(), pantalla.end(), 0);
        std::memset(paleta_antigua, 0, 768);
        carga_pcx(c.nombre, pantalla.data());
        for (int i = c.pixeles_del_fichero; i < 64000; ++i)
            ASSERT_EQ(pantalla[size_t(i)], 255) << c.nombre << " pixel " << i;
        for (int i = 0; i < 768; ++i) ASSERT_EQ(paleta_antigua[i], 63) << c.nombre;
    }
    EXPECT_EQ(pantalla[0], 5);
    EXPECT_EQ(pantalla[4], 7);
}

TEST_F(Pcx, CargaPcxNoTocaLaPantallaNiElDac) {
    pc::registros r;
    r.ax = 0x13;
    pc::interrupcion(0x10, r);
    std::memset(&m().memoria[pc::mapa::video], 0x3C, 64000);
    std::vector<uint8_t> pixeles(64000);
    for (int i = 0; i < 64000; ++i) pixeles[size_t(i)] = uint8_t(i * 7);
    std::vector<uint8_t> paleta(768);
    for (int i = 0; i < 768; ++i) paleta[size_t(i)] = uint8_t(255 - i);
    escribe_fichero("c.pcx", pcx_simple(pixeles, paleta));
    uint8_t dac[256][3];
    std::memcpy(dac, pc::vga().dac, sizeof dac);

    carga_pcx("c.pcx", pantalla.data());
    EXPECT_EQ(pantalla, pixeles);
    EXPECT_EQ(0, std::memcmp(dac, pc::vga().dac, sizeof dac));
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(m().memoria[pc::mapa::video + size_t(i)], 0x3C);
    EXPECT_TRUE(pc::dos().ficheros.empty()) << "the file is closed";

    // pon_pcx: the picture on the screen in its own colours, the saved palette untouched.
    std::vector<uint8_t> guardada(paleta_antigua, paleta_antigua + 768);
    std::memset(paleta_antigua, 0x11, 768);
    pon_pcx("c.pcx");
    for (int i = 0; i < 64000; ++i)
        ASSERT_EQ(m().memoria[pc::mapa::video + size_t(i)], pixeles[size_t(i)]);
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(pc::vga().dac[c][k], guardada[size_t(3 * c + k)]);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(paleta_antigua[i], 0x11);
    EXPECT_TRUE(pc::dos().ficheros.empty());
}

TEST_F(Pcx, FicheroQueNoSeAbre) {
    for (int cual = 0; cual < 2; ++cual) {
        pc::dos().salida.clear();
        pc::registros r;
        r.ax = 0x13;
        pc::interrupcion(0x10, r);
        int estado = estado_al_terminar([&] {
            if (cual == 0)
                carga_pcx("FALTA.PCX", pantalla.data());
            else
                pon_pcx("FALTA.PCX");
        });
        EXPECT_EQ(estado, 1);
        EXPECT_EQ(pc::vga().modo, 3);
        EXPECT_EQ(pc::dos().salida, "No se puede abrir el fichero FALTA.PCX");
    }
}

TEST_F(Pcx, PonPcxSinMemoriaParaLaPaleta) {
    std::vector<uint8_t> pixeles(64000, 4), paleta(768, 8);
    escribe_fichero("d.pcx", pcx_simple(pixeles, paleta));
    agota_memoria();
    pc::registros r;
    r.ax = 0x13;
    pc::interrupcion(0x10, r);
    int estado = estado_al_terminar([] { pon_pcx("d.pcx"); });
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(pc::dos().salida, "NO HAY MEMORIA, PEDAZO DE CAPULLO.");
}

// --- The wide decoder against the plain one ---

// The pixels a decoder gives from the start of a file, then the bytes the stream has left.
template <typename Decodifica>
std::vector<uint8_t> decodifica_fichero(const char* nombre, Decodifica&& decodifica) {
    std::vector<uint8_t> salida(64000, 0x77);
    pc::fichero* f = pc::abre_fichero(nombre);
    if (!f) return {};
    decodifica(f, salida.data());
    for (int c; (c = pc::lee_caracter(f)) != -1;) salida.push_back(uint8_t(c));
    pc::cierra_fichero(f);
    return salida;
}

// Pixel data of a kind: `sueltos` in 256 of the pixels are single, the rest in runs up to
// `largo`; `altos` in 256 of the values are above 192 (a single one is then a run of one).
std::vector<uint8_t> datos_mezclados(uint32_t semilla, int sueltos, int largo, int altos,
                                     size_t bytes) {
    std::vector<uint8_t> d;
    uint32_t x = semilla;
    auto azar = [&](uint32_t n) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return x % n;
    };
    while (d.size() < bytes) {
        uint8_t v = int(azar(256)) < altos ? uint8_t(193 + azar(63)) : uint8_t(azar(193));
        if (int(azar(256)) < sueltos) {
            if (v > 192) d.push_back(0xC1);
            d.push_back(v);
        } else {
            d.push_back(uint8_t(0xC0 | (1 + azar(uint32_t(largo)))));
            d.push_back(v);
        }
    }
    return d;
}

TEST_F(Pcx, ElDecodificadorAnchoDaLoMismoQueElPlano) {
    struct caso {
        const char* que;
        std::vector<uint8_t> bytes;
    };
    std::vector<caso> casos = {
        {"nothing", {}},
        {"single pixels only", {}},
        {"single pixels above 192 only, as runs of one", {}},
        {"counts at every block's end", {}},
        {"high bytes in a row: counts and values alternate", std::vector<uint8_t>(70000, 0xFF)},
        {"runs and stretches of 63", {}},
        {"runs of one beside longer runs", datos_mezclados(7, 200, 3, 128, 90000)},
        {"the generated art's kind", datos_mezclados(11, 90, 8, 20, 40000)},
        {"long runs", datos_mezclados(13, 30, 63, 60, 8000)},
        {"cut off mid-block", datos_mezclados(17, 128, 20, 64, 3001)},
        {"a run across the 64000th pixel", {}},
    };
    for (int i = 0; i < 64000 + 800; ++i) casos[1].bytes.push_back(uint8_t(i % 193));
    // The first byte goes before the stream's buffer is filled; after the second, the counts
    // fall at odd bytes of the blocks, and at their ends.
    casos[2].bytes.insert(casos[2].bytes.end(), {5, 6});
    for (int i = 0; i < 64000 + 800; ++i) {
        casos[2].bytes.push_back(0xC1);
        casos[2].bytes.push_back(uint8_t(193 + i % 63));
    }
    // 63 single pixels, then a count whose value is the next block's first byte.
    for (int b = 0; b < 1100; ++b) {
        for (int i = 0; i < 63; ++i) casos[3].bytes.push_back(uint8_t(i));
        casos[3].bytes.push_back(uint8_t(0xC0 | (1 + b % 63)));
        casos[3].bytes.push_back(uint8_t(0xC1 + b % 60));
    }
    for (int b = 0; b < 600; ++b) {
        for (int i = 0; i < 63; ++i) casos[5].bytes.push_back(uint8_t(100 + b % 50));
        casos[5].bytes.push_back(0xFF);
        casos[5].bytes.push_back(uint8_t(b));
    }
    for (int i = 0; i < 63990; ++i) casos[10].bytes.push_back(uint8_t(i % 150));
    casos[10].bytes.insert(casos[10].bytes.end(), {0xC0 | 50, 9, 0x0C, 1, 2, 3});
    for (const caso& c : casos) {
        SCOPED_TRACE(c.que);
        escribe_fichero("r.pcx", c.bytes);
        auto plano = decodifica_fichero(
            "r.pcx", [](pc::fichero* f, uint8_t* p) { decodifica_rle_pcx_referencia(f, p); });
        ASSERT_FALSE(plano.empty());
        for (via_rle via : {via_rle::escalar, via_rle::sse2, via_rle::avx2}) {
            if (!hay_via_rle(via)) continue;
            SCOPED_TRACE("way " + std::to_string(int(via)));
            auto ancho = decodifica_fichero(
                "r.pcx", [&](pc::fichero* f, uint8_t* p) { decodifica_rle_pcx(f, p, via); });
            EXPECT_TRUE(ancho == plano);
        }
    }
}

// A file longer than the stream's piece of 256 KB comes into it a piece at a time: the pixels
// from the first piece, the palette from the piece read after the seek to the file's end.
TEST_F(Pcx, PorPiezasComoElDecodificadorPlano) {
    std::vector<uint8_t> bytes = fichero(datos_mezclados(5, 120, 10, 40, 300000));
    ASSERT_GT(bytes.size(), 262144u);
    escribe_fichero("t.pcx", bytes);
    auto carga_con = [&](void (*carga)(const char*, uint8_t*)) {
        std::vector<uint8_t> visto(64000, 0x77);
        carga("t.pcx", visto.data());
        visto.insert(visto.end(), paleta_antigua, paleta_antigua + 768);
        return visto;
    };
    EXPECT_TRUE(carga_con(carga_pcx) == carga_con(carga_pcx_referencia));
}

}  // namespace
