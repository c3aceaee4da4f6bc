// The settings file read back: any value the options take comes back the same from what
// --print-config writes; control characters are refused; messages quote little, escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliares_pc.h"
#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/cita.h"
#include "pc/configuracion/opciones.h"

namespace {

// Runs lee_opciones over an empty settings file on a command line given without the program
// name.
bool lee(std::vector<std::string> args, pc::opciones& o, std::string& error) {
    aux_pc::directorio_temporal dir;
    dir.escribe("vacio.conf", "");
    const std::string vacio = dir / "vacio.conf";
    args.insert(args.begin(), {"programa", "--config", vacio});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return pc::lee_opciones(int(args.size()), argv.data(), o, error);
}

// What a message may hold: printable ASCII and UTF-8, no control character, no NUL.
void sin_control(const std::string& mensaje) {
    for (char b : mensaje) {
        auto c = static_cast<unsigned char>(b);
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c) << " in " << mensaje;
    }
}

TEST(AjustesIdaYVuelta, LosValoresRarosVuelvenIguales) {
    const std::string valores[] = {
        "#",        "a # b",      "  lead",    "trail  ", " both ", "\"", "\"quoted\"",
        "'single'", "back\\",     "\\\\net",   "\\\"",    "x = y",  "=",  "ñandú/fotos 📷",
        "none",     "yes",        "# \\ \" #", "a\"#\"b", "   ",    "\\", "\"\\\"\"",
        "dir#1 ",   "c:\\fotos\\"};
    for (const std::string& v : valores) {
        pc::opciones o;
        std::string error;
        ASSERT_TRUE(lee({"--screenshots", v}, o, error)) << v << ": " << error;
        const std::string texto = pc::texto_ajustes(o.conf);
        pc::configuracion leida;
        ASSERT_TRUE(pc::lee_texto_ajustes(texto, "impreso", leida, error)) << v << ": " << error;
        EXPECT_EQ(leida.carpeta_fotos, v) << texto;
        EXPECT_EQ(pc::texto_ajustes(leida), texto);
    }
}

// Refused on the command line, where a line break would make a setting of its own in the
// file written, and inside a file's line; a NUL comes only from a file.
TEST(AjustesIdaYVuelta, LosCaracteresDeControlSeRechazan) {
    struct caso {
        std::string valor;
        bool en_ordenes, en_fichero;
    };
    const caso casos[] = {
        {"shots\nmap.space = none", true, false},
        {std::string("a\0b", 3), false, true},
        {"tab\there", true, true},
        {"\x1b[31mred", true, true},
        {"cr\r", true, true},
        {"del\x7f", true, true},
        {"c1\xc2\x85", true, true},
    };
    for (const caso& k : casos) {
        std::string error;
        if (k.en_ordenes) {
            pc::opciones o;
            EXPECT_FALSE(lee({"--screenshots", k.valor}, o, error)) << k.valor;
            EXPECT_NE(error.find("--screenshots: '"), std::string::npos) << error;
            EXPECT_NE(error.find("control character"), std::string::npos) << error;
            sin_control(error);
        }
        if (k.en_fichero) {
            pc::configuracion c;
            EXPECT_FALSE(
                pc::lee_texto_ajustes("screenshots = \"" + k.valor + "\"\n", "f", c, error))
                << k.valor;
            EXPECT_NE(error.find("control character"), std::string::npos) << error;
            sin_control(error);
        }
    }
}

// Each refusal of a file quotes at most 80 bytes of what it refuses, escaped.
TEST(AjustesIdaYVuelta, LosMensajesCitanPocoYEscapado) {
    const std::string largo(200000, 'x');
    struct caso {
        std::string linea;
        std::string dice;  // a piece of the message
    };
    const caso casos[] = {
        {"map." + largo + " = y", "unknown key 'xxxx"},
        {"map.z = " + largo, "unknown key 'xxxx"},
        {"gamepad." + largo + " = a", "unknown gamepad button 'xxx"},
        {largo + " = 1", "unknown setting 'xxx"},
        {largo, "expected 'key = value', got 'xxx"},
        {"volume = " + largo, "volume: 'xxx"},
        {"colour\x1b[2J = red", "unknown setting 'colour\\x1B[2J'"},
        {std::string("scale = 3\0 4", 12), "scale: '3\\x00 4' has a control character"},
        {"scale = \"3", "no closing quote"},
        {"scale = \"3\\n\"", "unknown escape"},
        {"scale = \"3\" 4", "text after the closing quote"},
        {"map.z = \xff\xfe", "unknown key '\\xFF\\xFE'"},
    };
    for (const caso& k : casos) {
        pc::configuracion c;
        std::string error;
        EXPECT_FALSE(pc::lee_texto_ajustes(k.linea + "\n", "f.conf", c, error));
        EXPECT_EQ(error.rfind("f.conf:1: ", 0), 0u) << error.substr(0, 200);
        EXPECT_NE(error.find(k.dice), std::string::npos) << error.substr(0, 200);
        EXPECT_LE(error.size(), 300u) << error.substr(0, 200);
        sin_control(error);
    }
}

// A quoted value reads as its contents, and the rest of the line may be a comment.
TEST(AjustesIdaYVuelta, LosValoresEntreComillas) {
    pc::configuracion c;
    std::string error;
    ASSERT_TRUE(
        pc::lee_texto_ajustes("scale = \"4\"  # four\nscreenshots = \"a\\\"b\\\\c\" \n"
                              "map.z = \"y\"\n",
                              "f", c, error))
        << error;
    EXPECT_EQ(c.escala, 4);
    EXPECT_EQ(c.carpeta_fotos, "a\"b\\c");
    ASSERT_EQ(c.mapa_teclas.size(), 1u);
}

}  // namespace

// A choice of a few words: each is taken on the command line and in the settings file, sets
// its value and is written back the same; the first is the default, which an empty value
// gives too; any other is refused, naming the words.
TEST(AjustesIdaYVuelta, LasEleccionesTomanSusPalabras) {
    struct caso {
        const char* opcion;
        std::vector<std::string> palabras;
        const char* rechazo;
        int (*valor)(const pc::configuracion& c);
    };
    const caso casos[] = {
        {"--renderer",
         {"auto", "gpu", "cpu"},
         "is not auto, gpu or cpu",
         [](const pc::configuracion& c) { return int(c.dibujo_ventana); }},
        {"--pacing",
         {"exact", "blend"},
         "is not exact or blend",
         [](const pc::configuracion& c) { return int(c.ritmo_mezcla); }},
        {"--look",
         {"sharp", "crt"},
         "is not sharp or crt",
         [](const pc::configuracion& c) { return int(c.aspecto_crt); }},
    };
    for (const caso& k : casos) {
        SCOPED_TRACE(k.opcion);
        const pc::opcion_host* op = nullptr;
        for (const pc::opcion_host& o : pc::opciones_host())
            if (std::string(o.nombre) == k.opcion) op = &o;
        ASSERT_NE(op, nullptr);
        ASSERT_NE(op->clave, nullptr);
        EXPECT_EQ(op->escribe_ajuste(*op, pc::configuracion{}), k.palabras[0]);
        for (size_t i = 0; i < k.palabras.size(); ++i) {
            const std::string& p = k.palabras[i];
            pc::opciones o;
            std::string error;
            ASSERT_TRUE(lee({k.opcion, p}, o, error)) << p << ": " << error;
            EXPECT_EQ(k.valor(o.conf), int(i)) << p;
            EXPECT_EQ(op->escribe_ajuste(*op, o.conf), p);
            pc::configuracion c;
            ASSERT_TRUE(
                pc::lee_texto_ajustes(std::string(op->clave) + " = " + p + "\n", "f", c, error))
                << error;
            EXPECT_EQ(k.valor(c), int(i)) << p;
        }
        pc::opciones vacia;
        std::string por_que;
        vacia.conf.dibujo_ventana = pc::dibujo::cpu;
        vacia.conf.ritmo_mezcla = vacia.conf.aspecto_crt = true;
        ASSERT_TRUE(lee({k.opcion, ""}, vacia, por_que)) << por_que;
        EXPECT_EQ(k.valor(vacia.conf), 0);
        for (const char* otro : {"GPU", "exact ", "crt,sharp", " "}) {
            pc::opciones o;
            std::string error;
            EXPECT_FALSE(lee({k.opcion, otro}, o, error)) << otro;
            EXPECT_NE(error.find(std::string(k.opcion) + ": " + pc::cita(otro) + " " + k.rechazo),
                      std::string::npos)
                << error;
        }
    }
}
