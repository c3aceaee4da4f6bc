// Every way in which brol1 stops before the player presses Esc, each with its message, status
// and the state it leaves: text mode or not, the keyboard vector, the extended memory block.
#include <filesystem>
#include <fstream>
#include <vector>

#include "partida.h"
#include "pc/controladores/xms.h"
#include "pc/hardware/vga.h"

namespace {

namespace fs = std::filesystem;

const char* const aviso =
    "\n\n\n\n\n    Las Autoridades de ropa interior advierten que jugar \n"
    "    a este juego puede ser perjudicial para la HIGIENE.";

class Fallos : public Partida {
  protected:
    fs::path dir;

    // The game's data in a directory of its own, without `falta`; runs there.
    void datos_sin(const std::string& falta) {
        dir = fs::temp_directory_path() / ("brol1_fallos_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(BROL_DATOS))
            if (e.path().filename() != falta)
                fs::create_symlink(e.path(), dir / e.path().filename());
        fs::current_path(dir);
    }
    void TearDown() override {
        Partida::TearDown();
        if (!dir.empty()) fs::remove_all(dir);
    }
};

TEST_F(Fallos, UnFicheroQueFalta) {
    struct caso {
        const char* fichero;
        bool tras_xms;  // the extended memory block is taken by then, and is not given back
    };
    const caso casos[] = {{"pres1.pcx", false}, {"pres2.pcx", false}, {"1de1.pcx", true},
                          {"4de1.pcx", true},   {"brol1.pcx", true},  {"frente.rub", true},
                          {"izqud.rub", true},  {"derd.rub", true}};
    for (const caso& c : casos) {
        datos_sin(c.fichero);
        EXPECT_EQ(corre({}, 10), 1) << c.fichero;
        std::string mensaje = std::string("No se puede abrir el fichero ") + c.fichero;
        EXPECT_EQ(salida.substr(salida.size() - std::min(salida.size(), mensaje.size())), mensaje);
        EXPECT_EQ(pc::vga().modo, 3);
        EXPECT_EQ(pc::xms().bloques.size(), c.tras_xms ? 1u : 0u) << c.fichero;
        EXPECT_EQ(vector_9_al_final, vector_9_bios);
        TearDown();
        SetUp();
    }
}

TEST_F(Fallos, SinDriverXms) {
    pc::configuracion conf;
    conf.xms = false;
    EXPECT_EQ(corre({}, 10, conf), 1);
    EXPECT_EQ(salida, std::string(aviso) + "mal test_xms");
    EXPECT_EQ(pc::vga().modo, 0x13) << "printed over the graphics screen";
    EXPECT_EQ(inicio_nivel, -1);
}

TEST_F(Fallos, SinMemoriaXmsTerminaCallado) {
    pc::configuracion conf;
    conf.xms_kb = 200;
    EXPECT_EQ(corre({}, 10, conf), 1);
    EXPECT_EQ(salida, aviso) << "nothing printed of its own";
}

TEST_F(Fallos, SinMemoriaConvencional) {
    struct caso {
        uint32_t kb;
        const char* mensaje;
    };
    // Too little for the five buffers, then enough for them but not for the title's pictures:
    // either message stands alone, with no warning before it.
    const caso casos[] = {{100, "Me he quedado sin memoria, pedazo de capullo."},
                          {150,
                           "\n \xAD"
                           "Pero si no tienes memoria CAPULLO!"}};
    for (const caso& c : casos) {
        pc::configuracion conf;
        conf.convencional_kb = c.kb;
        EXPECT_EQ(corre({}, 10, conf), 1);
        EXPECT_EQ(salida, c.mensaje);
        EXPECT_EQ(pc::vga().modo, 3);
        EXPECT_TRUE(cuadros.empty()) << "nothing was shown";
    }
}

TEST_F(Fallos, UnFalloXmsEnElNivelDevuelveElTeclado) {
    // The block vanishes under the game's feet; the next picture's fetch is refused.
    int estado = corre({}, 400, {}, [this](int64_t k) {
        if (inicio_nivel >= 0 && k == inicio_nivel + 100) pc::xms().bloques.clear();
    });
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(salida, std::string(aviso) + "Fallo en memoria XMS");
    EXPECT_EQ(pc::vga().modo, 3);
    EXPECT_EQ(vector_9_al_final, vector_9_bios);
}

TEST_F(Fallos, UnSpriteQueNoCabe) {
    for (std::vector<uint8_t> cabecera : {std::vector<uint8_t>{100, 100}, {200, 20}, {20, 0}}) {
        datos_sin("izqu.rub");
        std::vector<uint8_t> bytes = cabecera;
        bytes.resize(2 + size_t(cabecera[0]) * cabecera[1], 7);
        std::ofstream("izqu.rub", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_EQ(corre({}, 10), 1);
        EXPECT_NE(salida.find("El dibujo izqu.rub no vale"), std::string::npos) << salida;
        EXPECT_EQ(pc::vga().modo, 3);
        EXPECT_EQ(inicio_nivel, -1);
        TearDown();
        SetUp();
    }
}

}  // namespace
