// The host options and the key scripts: what they accept, and refusals that say what is wrong
// and where.
#include <string>
#include <vector>

#include "auxiliares_pc.h"
#include "maquina_prueba.h"
#include "pc/opciones.h"

namespace {

// Runs lee_opciones on a command line given without the program name.
bool lee(std::vector<std::string> args, pc::opciones& o, std::string& error) {
    args.insert(args.begin(), "programa");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return pc::lee_opciones(int(args.size()), argv.data(), o, error);
}

TEST(OpcionesHost, LasRechazadasNombranLaOpcion) {
    struct caso {
        std::vector<std::string> args;
        std::string nombrado;  // the message names this
    };
    const std::vector<caso> casos = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "-x"}, "-x"},
        {{"--frames", "diez"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames=12a"}, "--frames"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "17"}, "--scale"},
        {{"--conventional", "561"}, "--conventional"},
        {{"--xms-handles", "256"}, "--xms-handles"},
        {{"--data"}, "--data"},
        {{"--frames"}, "--frames"},
        {{"--headless=si"}, "--headless"},
        {{"--capture", "d", "--capture-range", "9:3"}, "--capture-range"},
        {{"--capture", "d", "--capture-range", "3-9"}, "--capture-range"},
        {{"--capture", "d", "--capture-range", ":9"}, "--capture-range"},
        {{"--capture-range", "1:2"}, "--capture-range"},
        {{"--capture="}, "--capture"},
        {{"--keys", "/no/existe/k.txt"}, "/no/existe/k.txt"},
    };
    for (const caso& c : casos) {
        pc::opciones o;
        std::string error, linea;
        for (const std::string& a : c.args) linea += a + " ";
        EXPECT_FALSE(lee(c.args, o, error)) << linea;
        EXPECT_NE(error.find(c.nombrado), std::string::npos) << linea << "gave: " << error;
    }
}

TEST(OpcionesHost, LasAceptadasLlenanLaConfiguracion) {
    pc::opciones o;
    std::string error;
    ASSERT_TRUE(
        lee({"--headless", "--frames", "100", "--capture=cap", "--capture-range", "3:7",
             "--conventional", "300", "--scale=2", "--integer-scaling", "--no-xms", "--data", "dir",
             "--xms", "1024", "--xms-handles", "8", "--stats", "--fullscreen"},
            o, error))
        << error;
    const pc::configuracion& c = o.conf;
    EXPECT_TRUE(c.sin_ventana);
    EXPECT_EQ(c.max_refrescos, 100);
    EXPECT_EQ(c.captura, "cap");
    EXPECT_EQ(c.captura_desde, 3);
    EXPECT_EQ(c.captura_hasta, 7);
    EXPECT_EQ(c.convencional_kb, 300u);
    EXPECT_EQ(c.escala, 2);
    EXPECT_TRUE(c.escalado_entero);
    EXPECT_FALSE(c.xms);
    EXPECT_EQ(c.datos, "dir");
    EXPECT_EQ(c.xms_kb, 1024u);
    EXPECT_EQ(c.xms_handles, 8u);
    EXPECT_TRUE(c.estadisticas);
    EXPECT_TRUE(c.pantalla_completa);

    // With nothing given, the defaults stay; the limits themselves are accepted.
    pc::opciones vacia;
    ASSERT_TRUE(lee({}, vacia, error));
    EXPECT_EQ(vacia.conf.max_refrescos, -1);
    EXPECT_EQ(vacia.conf.convencional_kb, 560u);
    EXPECT_TRUE(vacia.conf.captura.empty());
    pc::opciones limites;
    EXPECT_TRUE(lee({"--conventional", "560", "--scale", "16", "--frames", "0"}, limites, error))
        << error;
    EXPECT_EQ(limites.conf.convencional_kb, 560u);
}

TEST(GuionDeTeclas, LineasMalasDanFicheroYLinea) {
    // Two good lines, a comment and a blank one before the bad one, so it is line 5.
    const std::string antes = "0 a down\n# comment\n\n10 a up\n";
    struct caso {
        std::string linea;
        std::string mensaje;  // after "k.txt:5: ", or a word it must contain
        bool exacto;
    };
    const caso casos[] = {
        {"20 foo down", "unknown key 'foo'", true},
        {"x a down", "'x'", false},
        {"-3 a down", "'-3'", false},
        {"1.5 a down", "'1.5'", false},
        {"99999999999999999999 a down", "'99999999999999999999'", false},
        {"20 a press", "'press'", false},
        {"20 a down now", "'now'", false},
        {"20 a", "20 a", false},
        {"20", "20", false},
    };
    for (const caso& c : casos) {
        std::vector<pc::evento_tecla> eventos;
        std::string error;
        EXPECT_FALSE(pc::lee_guion(antes + c.linea + "\n30 b down\n", "k.txt", eventos, error))
            << c.linea;
        if (c.exacto) {
            EXPECT_EQ(error, "k.txt:5: " + c.mensaje);
        } else {
            EXPECT_EQ(error.rfind("k.txt:5: ", 0), 0u) << error;
            EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
        }
    }
}

TEST(GuionDeTeclas, LineasBuenasDanEventosOrdenados) {
    const std::string texto =
        "# a script\n"
        "\n"
        "  40 up down   # cursor block\n"
        "40 up up\n"
        "5 kp8 down\n"
        "5 A up\n"
        "12 esc down\n"
        "12 ENTER down\n"
        "3 space down\r\n"  // a DOS line ending
        "3 1 down\n"
        "3 0 up\n"
        "7 f12 down\n"
        "7 del down\n"
        "7 ctrl down\n"
        "7 lshift down\n";
    std::vector<pc::evento_tecla> eventos;
    std::string error;
    ASSERT_TRUE(pc::lee_guion(texto, "k.txt", eventos, error)) << error;
    struct esperado {
        int64_t refresco;
        int codigo;
        bool extendida, pulsada;
    };
    // Scan codes of set 1; lines with the same refresh keep their order.
    const std::vector<esperado> esperados = {
        {3, 0x39, false, true},  {3, 0x02, false, true},  {3, 0x0B, false, false},
        {5, 0x48, false, true},  {5, 0x1E, false, false}, {7, 0x58, false, true},
        {7, 0x53, true, true},   {7, 0x1D, false, true},  {7, 0x2A, false, true},
        {12, 0x01, false, true}, {12, 0x1C, false, true}, {40, 0x48, true, true},
        {40, 0x48, true, false},
    };
    ASSERT_EQ(eventos.size(), esperados.size());
    for (size_t i = 0; i < eventos.size(); ++i) {
        EXPECT_EQ(eventos[i].refresco, esperados[i].refresco) << "event " << i;
        EXPECT_EQ(eventos[i].codigo, esperados[i].codigo) << "event " << i;
        EXPECT_EQ(eventos[i].extendida, esperados[i].extendida) << "event " << i;
        EXPECT_EQ(eventos[i].pulsada, esperados[i].pulsada) << "event " << i;
    }
}

TEST(GuionDeTeclas, NombresDeTeclas) {
    struct caso {
        const char* nombre;
        int codigo;
        bool extendida;
    };
    const caso casos[] = {
        {"up", 0x48, true},      {"down", 0x50, true}, {"left", 0x4B, true},
        {"right", 0x4D, true},   {"kp8", 0x48, false}, {"kp2", 0x50, false},
        {"kp4", 0x4B, false},    {"kp6", 0x4D, false}, {"home", 0x47, true},
        {"end", 0x4F, true},     {"pgup", 0x49, true}, {"pgdn", 0x51, true},
        {"ins", 0x52, true},     {"tab", 0x0F, false}, {"backspace", 0x0E, false},
        {"f1", 0x3B, false},     {"f10", 0x44, false}, {"f11", 0x57, false},
        {"rshift", 0x36, false}, {"alt", 0x38, false}, {"q", 0x10, false},
        {"m", 0x32, false},      {"z", 0x2C, false},   {"9", 0x0A, false},
    };
    for (const caso& c : casos) {
        uint8_t codigo = 0;
        bool extendida = !c.extendida;
        ASSERT_TRUE(pc::busca_tecla(c.nombre, codigo, extendida)) << c.nombre;
        EXPECT_EQ(codigo, c.codigo) << c.nombre;
        EXPECT_EQ(extendida, c.extendida) << c.nombre;
    }
    uint8_t codigo;
    bool extendida;
    for (const char* malo : {"", "kp5", "f13", "aa", "shift", "!"})
        EXPECT_FALSE(pc::busca_tecla(malo, codigo, extendida)) << "'" << malo << "'";
}

TEST(GuionDeTeclas, LaOpcionKeysLeeElFichero) {
    aux_pc::directorio_temporal dir;
    dir.escribe("k.txt", "9 b down\n2 a down\n");
    dir.escribe("malo.txt", "1 a down\n\n2 a sideways\n");
    pc::opciones o;
    std::string error;
    ASSERT_TRUE(lee({"--keys", dir / "k.txt"}, o, error)) << error;
    ASSERT_EQ(o.conf.guion.size(), 2u);
    EXPECT_EQ(o.conf.guion[0].refresco, 2);
    EXPECT_EQ(o.conf.guion[1].codigo, 0x30);
    pc::opciones o2;
    EXPECT_FALSE(lee({"--keys", dir / "malo.txt"}, o2, error));
    EXPECT_EQ(error.rfind(dir / "malo.txt:3: ", 0), 0u) << error;
}

// A script drives the keyboard: each event enters at its refresh.
using GuionEnLaMaquina = MaquinaPrueba;

TEST_F(GuionEnLaMaquina, LasTeclasLleganEnSuRefresco) {
    pc::configuracion conf;
    std::string error;
    ASSERT_TRUE(
        pc::lee_guion("10 q down\n11 q up\n20 up down\n21 up up\n", "k", conf.guion, error));
    conf.max_refrescos = 100;  // a getch that never gets its key ends the run
    arranca(conf);
    pc::delay(140);  // to just before refresh 10
    ASSERT_EQ(m().refresco, 10);
    EXPECT_FALSE(pc::kbhit());
    EXPECT_TRUE(pc::kbhit()) << "a second poll in a row runs the clock to the next event";
    EXPECT_EQ(m().refresco, 11);
    EXPECT_LT(m().ahora, pc::momento_refresco(10) + 1000000);
    EXPECT_EQ(pc::getch(), 'q');
    EXPECT_EQ(pc::getch(), 0) << "getch waits for the next key";
    EXPECT_EQ(pc::getch(), 72);
    EXPECT_EQ(m().refresco, 21);
}

}  // namespace
