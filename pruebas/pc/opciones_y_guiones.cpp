// The host options and the key scripts: what they accept, and refusals that say what is wrong
// and where.
#include <algorithm>
#include <climits>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "auxiliares_pc.h"
#include "maquina_prueba.h"
#include "pc/configuracion/opciones.h"

namespace {

// Runs lee_opciones on a command line given without the program name.
bool lee(std::vector<std::string> args, pc::opciones& o, std::string& error) {
    args.insert(args.begin(), "programa");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return pc::lee_opciones(int(args.size()), argv.data(), o, error);
}

// The events of a checked script as a run reads them: its keys, or its mouse lines.
std::vector<pc::evento_entrada> eventos_de(const pc::guion_teclas& g, bool de_raton = false) {
    pc::lector_guion lector(g);
    std::vector<pc::evento_entrada> eventos;
    pc::evento_entrada e;
    while (lector.siguiente(de_raton, INT64_MAX, e)) eventos.push_back(e);
    return eventos;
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
        {{"--keys", ""}, "--keys needs a file name"},
        {{"--keys="}, "--keys needs a file name"},
        {{"--keys", "/"}, "/ is a directory"},
        {{"--help=foo"}, "--help takes no value"},
        {{"--version=1"}, "--version takes no value"},
        {{"--frames", std::to_string(pc::limite_refrescos + 1)}, "--frames"},
        {{"--frames", "1099511627776"}, "--frames"},  // 2^40, once allowed, is past the clock
        {{"--capture", "d", "--capture-range", "0:" + std::to_string(pc::limite_refrescos + 1)},
         "--capture-range"},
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
    pc::opciones ultimo;
    ASSERT_TRUE(
        lee({"--frames", std::to_string(pc::limite_refrescos), "-h", "--version"}, ultimo, error))
        << error;
    EXPECT_EQ(ultimo.conf.max_refrescos, pc::limite_refrescos);
    EXPECT_TRUE(ultimo.ayuda);
    EXPECT_TRUE(ultimo.version);
}

// The help is made from the table: every option with its placeholder, and the defaults.
TEST(OpcionesHost, LaAyudaListaLaTabla) {
    const std::string ayuda = pc::texto_ayuda;
    for (const pc::opcion_host& o : pc::opciones_host()) {
        std::string nombre = std::string("  ") + o.nombre;
        if (o.corto) nombre += std::string(", ") + o.corto;
        if (o.argumento) nombre += std::string(" ") + o.argumento;
        EXPECT_NE(ayuda.find("\n" + nombre + " "), std::string::npos) << nombre;
    }
    for (const char* parte : {"for the heap (default and most 560)", "memory (default 16384)",
                              "handles (default 32)", "320 x 240 (default 3)", "f1-f12", "a-z"})
        EXPECT_NE(ayuda.find(parte), std::string::npos) << parte;
    EXPECT_EQ(ayuda.find("(default -1)"), std::string::npos) << "--frames has no limit by default";
    size_t inicio = 0;
    for (size_t fin; (fin = ayuda.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        EXPECT_LE(fin - inicio, 100u) << ayuda.substr(inicio, fin - inicio);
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
        {"20 mouse 640 10", "the mouse position 640 10 is outside 0-639 across and 0-199 down",
         true},
        {"20 mouse 0 200", "the mouse position 0 200 is outside", false},
        {"20 mouse 10 10 10", "unexpected '10' after the position", true},
        {"20 mouse 10", "expected 'REFRESH mouse X Y', got '20 mouse 10'", true},
        {"20 LBUTTON down", "unknown key 'LBUTTON'", true},  // buttons, unlike keys, are lower case
        // A long line is quoted by its first 80 bytes, control bytes written out.
        {"20 " + std::string(200, 'k') + " down", "unknown key '" + std::string(80, 'k') + "...'",
         true},
        {"20 a\x01 down", "unknown key 'a\\x01'", true},
    };
    for (const caso& c : casos) {
        pc::guion_teclas eventos;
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

// A line is at most 4096 bytes before its end; a longer one is refused by its number, and so
// is a source that is one endless line.
TEST(GuionDeTeclas, LasLineasLargasSeRechazan) {
    const std::string larga = "1 a down #" + std::string(4096 - 10, 'x');
    ASSERT_EQ(larga.size(), pc::max_linea_guion);
    struct caso {
        std::string texto;
        bool cabe;
    };
    const caso casos[] = {
        {"0 b down\n" + larga + "\n2 a up\n", true},
        {"0 b down\n" + larga, true},                    // the last line, with no end
        {"0 b down\n" + larga + "\r\n2 a up\n", false},  // its \r is the 4097th byte
        {"0 b down\n" + larga + "x", false},
    };
    for (const caso& c : casos) {
        pc::guion_teclas g;
        std::string error;
        EXPECT_EQ(pc::lee_guion(c.texto, "k.txt", g, error), c.cabe) << error;
        if (!c.cabe) {
            EXPECT_EQ(error, "k.txt: line 2 is too long (more than 4096 bytes)");
        }
    }
    pc::opciones o;
    std::string error;
    EXPECT_FALSE(lee({"--keys", "/dev/zero"}, o, error));
    EXPECT_EQ(error, "/dev/zero: line 1 is too long (more than 4096 bytes)");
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
    pc::guion_teclas g;
    std::string error;
    ASSERT_TRUE(pc::lee_guion(texto, "k.txt", g, error)) << error;
    const std::vector<pc::evento_entrada> eventos = eventos_de(g);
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

// The "# data" comments give the files a recorded run read; other comments give none.
TEST(GuionDeTeclas, LosComentariosDeDatosDanSusFicheros) {
    const std::string texto =
        "# data pres2.pcx fnv1a64 0123456789abcdef\n"
        "3 a down\n"
        "# data a b.rub fnv1a64 fedcba9876543210  \n"  // a name with a space, spaces after
        "# data brol1.pcx fnv1a64 0123\n"              // a short digest
        "# data brol1.pcx sha1 0123456789abcdef\n"     // another digest
        "# data fnv1a64 0123456789abcdef\n"            // no name
        "#data brol1.pcx fnv1a64 0123456789abcdef\n"
        "5 a up # data x.pcx fnv1a64 0123456789abcdef\n"
        "# data 1de1.pcx fnv1a64 00000000000000ff\n";
    pc::guion_teclas g;
    std::string error;
    ASSERT_TRUE(pc::lee_guion(texto, "k.txt", g, error)) << error;
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {"pres2.pcx", "0123456789abcdef"},
        {"a b.rub", "fedcba9876543210"},
        {"1de1.pcx", "00000000000000ff"},
    };
    ASSERT_EQ(g.datos.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(g.datos[i].nombre, esperados[i].first) << "line " << i;
        EXPECT_EQ(g.datos[i].huella, esperados[i].second) << "line " << i;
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
    for (const char* malo : {"", "kp10", "f13", "aa", "shift", "!"})
        EXPECT_FALSE(pc::busca_tecla(malo, codigo, extendida)) << "'" << malo << "'";
}

TEST(GuionDeTeclas, LaOpcionKeysLeeElFichero) {
    aux_pc::directorio_temporal dir;
    dir.escribe("k.txt", "9 b down\n2 a down\n");
    dir.escribe("malo.txt", "1 a down\n\n2 a sideways\n");
    pc::opciones o;
    std::string error;
    ASSERT_TRUE(lee({"--keys", dir / "k.txt"}, o, error)) << error;
    const std::vector<pc::evento_entrada> eventos = eventos_de(o.conf.guion);
    ASSERT_EQ(eventos.size(), 2u);
    EXPECT_EQ(eventos[0].refresco, 2);
    EXPECT_EQ(eventos[1].codigo, 0x30);
    pc::opciones o2;
    EXPECT_FALSE(lee({"--keys", dir / "malo.txt"}, o2, error));
    EXPECT_EQ(error.rfind(dir / "malo.txt:3: ", 0), 0u) << error;
}

// One table serves scripts, the window and the web page: no name, browser key or scan code
// twice, and set 1's make codes only.
TEST(GuionDeTeclas, LaTablaDeTeclasNoRepiteNada) {
    std::vector<std::string> nombres, web;
    std::vector<int> codigos;
    for (const pc::tecla_pc& t : pc::teclas_pc()) {
        nombres.push_back(t.nombre);
        web.push_back(t.web);
        codigos.push_back(t.codigo | (t.extendida ? 0x100 : 0));
        EXPECT_LT(t.codigo, 0x80) << t.nombre;
        EXPECT_EQ(pc::busca_tecla_pc(t.nombre), &t);
        std::string mayusculas = t.nombre;
        for (char& c : mayusculas) c = char(toupper(c));
        EXPECT_EQ(pc::busca_tecla_pc(mayusculas), &t) << "names are read in any case";
    }
    for (auto* v : {&nombres, &web}) {
        std::sort(v->begin(), v->end());
        EXPECT_EQ(std::adjacent_find(v->begin(), v->end()), v->end()) << v->front();
    }
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(std::adjacent_find(codigos.begin(), codigos.end()), codigos.end());
}

// Lines need not come in order: a run reads them as if they had been sorted by refresh,
// keeping the order of lines at one refresh, keys and mouse each on their own.
TEST(GuionDeTeclas, LosDesordenadosSeLeenComoOrdenados) {
    std::mt19937 azar(7);
    const char* const lineas[] = {"a down",       "a up",       "up down",
                                  "kp8 up",       "mouse 5 6",  "mouse 639 199",
                                  "lbutton down", "rbutton up", "esc down"};
    for (int vueltas : {0, 1, 40, 254}) {
        std::string texto = "# goes back up to " + std::to_string(vueltas) + " times\n";
        std::vector<int> refrescos;
        for (int i = 0; i < 30 * (vueltas + 1); ++i) refrescos.push_back(int(azar() % 50));
        // Sorted 30 at a time: the refresh goes back at most where each 30 begin.
        for (int v = 0; v <= vueltas; ++v)
            std::sort(refrescos.begin() + 30 * v, refrescos.begin() + 30 * (v + 1));
        std::vector<std::pair<int, std::string>> esperadas;
        for (int r : refrescos) {
            std::string l = std::to_string(r) + " " + lineas[azar() % std::size(lineas)];
            texto += l + (azar() % 4 ? "\n" : "  # with a comment\n\n");
            esperadas.push_back({r, l});
        }
        std::stable_sort(esperadas.begin(), esperadas.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        pc::guion_teclas g;
        std::string error;
        ASSERT_TRUE(pc::lee_guion(texto, "k", g, error)) << error;
        for (bool de_raton : {false, true}) {
            std::vector<pc::evento_entrada> leidos = eventos_de(g, de_raton), previstos;
            for (const auto& [r, l] : esperadas) {
                pc::evento_entrada e;
                ASSERT_EQ(pc::lee_linea_guion(l, e, error), pc::linea_guion::evento) << l;
                if ((e.tipo != pc::evento_entrada::tecla) == de_raton) previstos.push_back(e);
            }
            ASSERT_EQ(leidos.size(), previstos.size()) << vueltas;
            for (size_t i = 0; i < leidos.size(); ++i) {
                EXPECT_EQ(leidos[i].refresco, previstos[i].refresco) << vueltas << " " << i;
                EXPECT_EQ(leidos[i].tipo, previstos[i].tipo) << vueltas << " " << i;
                EXPECT_EQ(leidos[i].codigo, previstos[i].codigo) << vueltas << " " << i;
                EXPECT_EQ(leidos[i].pulsada, previstos[i].pulsada) << vueltas << " " << i;
                EXPECT_EQ(leidos[i].x, previstos[i].x) << vueltas << " " << i;
            }
        }
    }
    // Each place where the refresh goes back is read on its own, up to a bound.
    std::string atras;
    for (size_t i = 0; i < pc::max_tramos_guion; ++i)
        atras += std::to_string(pc::max_tramos_guion - i) + " a down\n";
    pc::guion_teclas g;
    std::string error;
    EXPECT_TRUE(pc::lee_guion(atras, "k", g, error)) << error;
    EXPECT_FALSE(pc::lee_guion(atras + "0 a up\n", "k", g, error));
    EXPECT_EQ(error, "k:" + std::to_string(pc::max_tramos_guion + 1) +
                         ": the refresh goes back more than 255 times: sort the lines by refresh");
}

// What is not a script file is refused by name; a script that cannot be read twice is read once.
TEST(GuionDeTeclas, LoQueNoEsUnFicheroDeGuion) {
    aux_pc::directorio_temporal dir;
    pc::opciones o;
    std::string error;
    EXPECT_FALSE(lee({"--keys", dir.ruta()}, o, error));
    EXPECT_EQ(error, "--keys: " + dir.ruta() + " is a directory, not a key script");
    EXPECT_FALSE(lee({"--keys", "/proc/self/mem"}, o, error));  // opens, but reads fail
    EXPECT_EQ(error, "cannot read /proc/self/mem: Input/output error");

    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    const std::string texto = "5 b down\n1 mouse 3 4\n2 a down\n";
    ASSERT_EQ(write(tubo[1], texto.data(), texto.size()), ssize_t(texto.size()));
    close(tubo[1]);
    const std::string nombre = "/dev/fd/" + std::to_string(tubo[0]);
    ASSERT_TRUE(lee({"--keys", nombre}, o, error)) << error;
    close(tubo[0]);
    std::vector<pc::evento_entrada> teclas = eventos_de(o.conf.guion);
    ASSERT_EQ(teclas.size(), 2u);
    EXPECT_EQ(teclas[0].refresco, 2);
    EXPECT_EQ(teclas[1].refresco, 5);
    EXPECT_EQ(eventos_de(o.conf.guion, true).size(), 1u);
}

// The run reads the file again: if it no longer parses, the run ends saying where.
TEST(GuionDeTeclas, UnFicheroCambiadoDuranteLaEjecucion) {
    aux_pc::directorio_temporal dir;
    dir.escribe("k.txt", "1 a down\n2 a up\n3 b down\n");
    pc::opciones o;
    std::string error;
    ASSERT_TRUE(lee({"--keys", dir / "k.txt"}, o, error)) << error;
    {
        std::fstream f(dir / "k.txt", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(9);
        f << "2 a sideways\n# \n";  // as long as what it replaces
    }
    try {
        eventos_de(o.conf.guion);
        ADD_FAILURE() << "the changed line was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), dir / "k.txt:2: the action must be 'down' or 'up', not " +
                                             "'sideways' (the script changed during the run)");
    }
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
