// Keys from several sources as one keyboard, and the window's hotkeys' outputs: screenshots
// under names of their own, never over another file, and recordings started and stopped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "auxiliares_pc.h"
#include "ficheros_prueba.h"
#include "maquina_prueba.h"
#include "pc/entradas/teclas_unidas.h"
#include "pc/nucleo/maquina.h"
#include "pc/pc.h"
#include "pc/salidas/captura.h"
#include "pc/salidas/salidas_jugador.h"

namespace {

std::string eventos(const std::vector<pc::tecla_anfitrion>& v) {
    std::string r;
    for (const pc::tecla_anfitrion& t : v)
        r += std::string(pc::busca_tecla_codigo(t.codigo, t.extendida)->nombre) +
             (t.pulsada ? "+ " : "- ");
    return r;
}

// Each case: presses (+) and releases (-) by source, and what reaches the machine.
TEST(TeclasUnidas, UnaTeclaSostenidaPorDosSeSueltaCuandoAmbasLaSueltan) {
    const pc::tecla_pc& arriba = *pc::busca_tecla_pc("up");
    const pc::tecla_pc& espacio = *pc::busca_tecla_pc("space");
    struct paso {
        uint32_t fuente;
        const pc::tecla_pc* tecla;  // null: the source lets go
    };
    struct caso {
        const char* nombre;
        std::vector<paso> pasos;
        const char* llega;
    } casos[] = {
        {"one source", {{1, &arriba}, {1, nullptr}}, "up+ up- "},
        {"two sources, first out first",
         {{1, &arriba}, {2, &arriba}, {1, nullptr}, {2, nullptr}},
         "up+ up- "},
        {"two sources, last out first",
         {{1, &arriba}, {2, &arriba}, {2, nullptr}, {1, nullptr}},
         "up+ up- "},
        {"a press again while held", {{1, &arriba}, {1, &arriba}, {1, nullptr}}, "up+ up- "},
        {"a release of nothing",
         {{3, nullptr}, {1, &espacio}, {1, nullptr}, {1, nullptr}},
         "space+ space- "},
        {"two keys",
         {{1, &arriba}, {2, &espacio}, {1, nullptr}, {2, nullptr}},
         "up+ space+ up- space- "},
    };
    for (const caso& c : casos) {
        pc::teclas_unidas u;
        std::vector<pc::tecla_anfitrion> salida;
        for (const paso& p : c.pasos) {
            if (p.tecla)
                u.pulsa(p.fuente, *p.tecla, salida);
            else
                u.suelta(p.fuente, salida);
        }
        EXPECT_EQ(eventos(salida), c.llega) << c.nombre;
    }
}

TEST(TeclasUnidas, SoltarUnaFuenteEntera) {
    pc::teclas_unidas u;
    std::vector<pc::tecla_anfitrion> salida;
    u.pulsa(7, *pc::busca_tecla_pc("left"), salida);            // a host key
    u.pulsa(1 << 16 | 2, *pc::busca_tecla_pc("left"), salida);  // pad 0's
    u.pulsa(1 << 16 | 3, *pc::busca_tecla_pc("space"), salida);
    salida.clear();
    u.suelta_todas(salida, [](uint32_t f) { return f >> 16 == 1; });  // pad 0 unplugged
    EXPECT_EQ(eventos(salida), "space- ");
    EXPECT_TRUE(u.sostiene(7));
    u.suelta_todas(salida);
    EXPECT_EQ(eventos(salida), "space- left- ");
}

pc::cuadro cuadro_de(const std::vector<uint8_t>& indices, int64_t k) {
    pc::cuadro c;
    c.ancho = 320, c.alto = 200, c.indices = indices.data(), c.refresco = k;
    for (int i = 0; i < 256; ++i) c.dac[i][0] = c.dac[i][1] = c.dac[i][2] = uint8_t(i / 4);
    return c;
}

std::vector<uint8_t> lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Screenshots in one second take names of their own; a file already there is kept.
class SalidasJugador : public MaquinaPrueba {};

TEST_F(SalidasJugador, FotosConNombresPropios) {
    directorio_temporal dir;
    std::vector<uint8_t> indices(64000);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7);
    pc::salidas_jugador s(dir.ruta() + "/fotos/brol", "brol9", false);
    std::set<std::string> rutas;
    std::string ajeno;
    for (int k = 0; k < 3; ++k) {
        std::string linea = s.foto(cuadro_de(indices, 40 + k));
        std::string prefijo = "screenshot of refresh " + std::to_string(40 + k) + ": ";
        ASSERT_EQ(linea.rfind(prefijo, 0), 0u) << linea;
        std::string ruta = linea.substr(prefijo.size());
        EXPECT_TRUE(rutas.insert(ruta).second) << ruta;
        EXPECT_EQ(ruta.rfind(dir.ruta() + "/fotos/brol/brol9-", 0), 0u) << ruta;
        if (k == 0) {  // someone else's file where the next name would go
            ajeno = ruta.substr(0, ruta.size() - 4) + "-2.png";
            std::ofstream(ajeno) << "ajeno";
        }
    }
    EXPECT_EQ(rutas.count(ajeno), 0u);
    EXPECT_EQ(lee(ajeno), std::vector<uint8_t>({'a', 'j', 'e', 'n', 'o'}));
    // Each one, read back by libpng, is the picture: its indices, and its DAC in 8 bits.
    for (const std::string& r : rutas) {
        aux_pc::png_leido png = aux_pc::lee_png(r);
        ASSERT_TRUE(png.valido) << r;
        EXPECT_EQ(png.ancho, 320);
        EXPECT_EQ(png.alto, 200);
        EXPECT_EQ(png.indices, indices) << r;
        ASSERT_EQ(png.paleta.size(), 256u) << r;
        for (int i = 0; i < 256; ++i) {
            auto ocho = uint8_t(std::lround((i / 4) * 255.0 / 63.0));
            const png_color& c = png.paleta[size_t(i)];
            EXPECT_TRUE(c.red == ocho && c.green == ocho && c.blue == ocho) << r << ": " << i;
        }
    }
}

// At 4:3, a screenshot of 320 x 200 is 1600 x 1200, each pixel a block of five by six of its
// index; the title's name is the file's.
TEST_F(SalidasJugador, FotosComoLasMuestraLaVentana) {
    directorio_temporal dir;
    std::vector<uint8_t> indices(64000);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7 + i / 320);
    pc::salidas_jugador s(dir.ruta(), "brol9", true);
    std::string linea = s.foto(cuadro_de(indices, 5));
    std::string prefijo = "screenshot of refresh 5: ";
    ASSERT_EQ(linea.rfind(prefijo, 0), 0u) << linea;
    EXPECT_EQ(dir.ruta() + "/" + s.ultimo_fichero(), linea.substr(prefijo.size()));
    aux_pc::png_leido png = aux_pc::lee_png(linea.substr(prefijo.size()));
    ASSERT_TRUE(png.valido);
    ASSERT_EQ(png.ancho, 1600);
    ASSERT_EQ(png.alto, 1200);
    size_t distintos = 0;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            distintos += png.indices[size_t(y * 1600 + x)] != indices[size_t(y / 6 * 320 + x / 5)];
    EXPECT_EQ(distintos, 0u);
}

// Counts the samples the machine hands out, to size the WAV against.
struct cuenta_sonido final : pc::sumidero {
    bool quiere_sonido() const override { return true; }
    bool toma_sonido(const int16_t*, size_t n) override {
        muestras += n;
        return true;
    }
    size_t muestras = 0;
};

// The recordings are sinks of the machine while they are under way: the GIF from the refresh
// it was started for, the WAV with every sample from its start to its stop.
TEST_F(SalidasJugador, GrabacionesQueEmpiezanYTerminan) {
    directorio_temporal dir;
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    pc::salidas_jugador s(dir.ruta(), "brol9", false);
    std::string gif = s.alterna_gif(2), wav = s.alterna_wav();
    cuenta_sonido cuenta;
    pc::registra_sumidero(&cuenta);
    EXPECT_TRUE(s.grabando_gif() && s.grabando_wav());
    for (int k = 1; k < 10; ++k) {
        pc::escribe_memoria(0xA000, uint16_t(k), 9);
        pc::escribe_puerto(0x61, uint8_t(k % 2 ? 3 : 0));  // a sound that the WAV takes
        pc::avanza_hasta(pc::momento_refresco(k) + 1);
        EXPECT_EQ(s.revisa(), "");
    }
    std::string ruta_gif = gif.substr(gif.rfind(' ') + 1),
                ruta_wav = wav.substr(wav.rfind(' ') + 1);
    EXPECT_EQ(s.alterna_gif(10), "GIF recording written: " + ruta_gif);
    EXPECT_FALSE(s.grabando_gif());
    EXPECT_EQ(s.completa(), "WAV recording written: " + ruta_wav);
    pc::retira_sumidero(&cuenta);
    std::vector<uint8_t> bytes_gif = lee(ruta_gif);
    ASSERT_GE(bytes_gif.size(), 6u);
    EXPECT_EQ(std::string(bytes_gif.begin(), bytes_gif.begin() + 6), "GIF89a");
    EXPECT_GT(cuenta.muestras, 0u);
    EXPECT_EQ(lee(ruta_wav).size(), 44u + 2 * cuenta.muestras);
    // Stopped before a picture came: nothing is written.
    std::string otra = s.alterna_gif(20);
    EXPECT_EQ(s.alterna_gif(20), "GIF recording stopped before it took anything");
    EXPECT_FALSE(std::filesystem::exists(otra.substr(otra.rfind(' ') + 1)));
}

// A recording that fails is taken off, with its own error, and the machine runs on.
TEST_F(SalidasJugador, UnaGrabacionQueFallaSeRetira) {
    directorio_temporal dir;
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    pc::salidas_jugador s(dir.ruta(), "brol9", false);
    std::string gif = s.alterna_gif(1);
    std::string ruta = gif.substr(gif.rfind(' ') + 1);
    ASSERT_TRUE(s.grabando_gif()) << gif;
    // No room for a byte more: the first write of the recording fails.
    struct rlimit antes;
    getrlimit(RLIMIT_FSIZE, &antes);
    struct rlimit cero = {0, antes.rlim_max};  // the soft limit alone, which comes back
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &cero);
    // Pictures that fill more than the file's buffer, until the recording finds its write
    // failed: the frames are coded on the pool, so the write may come some refreshes later.
    std::vector<uint8_t> ruido(64000);
    std::string linea;
    int k = 1;
    for (; k <= 2000 && linea.empty(); ++k) {
        for (size_t i = 0; i < ruido.size(); ++i) ruido[i] = uint8_t((i * 2654435761u) >> (k % 8));
        pc::copia_a_memoria(0xA000, 0, ruido.data(), 64000);
        pc::avanza_hasta(pc::momento_refresco(k) + 1);
        if (k >= 20) linea = s.revisa();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(linea.rfind("GIF recording failed: --record: " + ruta + ": cannot write", 0), 0u)
        << linea;
    EXPECT_FALSE(s.grabando_gif());
    EXPECT_FALSE(std::filesystem::exists(ruta));
    pc::avanza_hasta(pc::momento_refresco(k + 5) + 1);
    EXPECT_EQ(s.completa(), "");
}

}  // namespace
