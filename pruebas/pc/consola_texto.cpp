// printf's text: onto the text screen at the cursor, into the machine's record of output, and
// onto the host's standard output as UTF-8.
#include <string>

#include "maquina_prueba.h"

namespace {

using Consola = MaquinaPrueba;

// The characters of a row of the text screen, trailing spaces dropped.
std::string fila(int f) {
    std::string s;
    for (int c = 0; c < 80; ++c)
        s += char(pc::la_maquina().memoria[pc::mapa::texto + size_t(2 * (80 * f + c))]);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

int columna_cursor() { return pc::la_maquina().memoria[0x450]; }
int fila_cursor() { return pc::la_maquina().memoria[0x451]; }

TEST_F(Consola, EscribeEnLaPantallaEnElCursor) {
    pc::imprime("hola\n");
    pc::imprime("x%dy %s", 42,
                "\xAD"
                "ole!");
    EXPECT_EQ(fila(0), "hola");
    EXPECT_EQ(fila(1),
              "x42y \xAD"
              "ole!")
        << "code page 437 bytes as they are";
    EXPECT_EQ(columna_cursor(), 10);
    EXPECT_EQ(fila_cursor(), 1);
    EXPECT_EQ(pc::dos().salida,
              "hola\nx42y \xAD"
              "ole!");
    EXPECT_EQ(m().memoria[pc::mapa::texto + 1], 0x07) << "the attribute stays";

    // "\n" is CR LF: back to column 0. A carriage return alone overwrites the line.
    pc::imprime("\nabcdef\rXY\n");
    EXPECT_EQ(fila(2), "XYcdef");
    EXPECT_EQ(columna_cursor(), 0);
    EXPECT_EQ(fila_cursor(), 3);

    // At the cursor that INT 10h put elsewhere.
    pc::registros r;
    r.ax = 0x0200;
    r.dx = 0x0A05;  // row 10, column 5
    pc::interrupcion(0x10, r);
    pc::imprime("Z");
    EXPECT_EQ(fila(10), "     Z");
}

TEST_F(Consola, SubeLaPantallaAlLlegarAbajo) {
    for (int i = 0; i < 30; ++i) pc::imprime("linea %02d\n", i);
    // 30 lines and the empty one after them: the first six went off the top.
    for (int f = 0; f < 24; ++f) {
        char esperado[16];
        snprintf(esperado, sizeof esperado, "linea %02d", f + 6);
        EXPECT_EQ(fila(f), esperado) << "row " << f;
    }
    EXPECT_EQ(fila(24), "");
    EXPECT_EQ(fila_cursor(), 24);
    EXPECT_EQ(m().memoria[pc::mapa::texto + 24 * 160 + 1], 0x07)
        << "the new line is blank in colour 7";
}

TEST_F(Consola, LineasLargasPasanALaSiguiente) {
    // Longer than the formatting buffer, so the long path is used too.
    std::string larga;
    for (int i = 0; i < 300; ++i) larga += char('A' + i % 26);
    pc::imprime("%s", larga.c_str());
    EXPECT_EQ(pc::dos().salida, larga);
    EXPECT_EQ(fila(0), larga.substr(0, 80));
    EXPECT_EQ(fila(3), larga.substr(240));
    EXPECT_EQ(columna_cursor(), 60);
    EXPECT_EQ(fila_cursor(), 3);
}

TEST_F(Consola, Cp437AUtf8EnLaSalidaEstandar) {
    struct caso {
        std::string cp437, utf8;
    };
    const caso casos[] = {
        {"Hola", "Hola"},
        {"\xAD", "\xC2\xA1"},                                      // ¡
        {"\x82", "\xC3\xA9"},                                      // é
        {"\xA4\xA5", "\xC3\xB1\xC3\x91"},                          // ñ Ñ
        {"\xE1", "\xC3\x9F"},                                      // ß
        {"\xB0\xDB", "\xE2\x96\x91\xE2\x96\x88"},                  // ░ █
        {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // ╔═╗
        {"\x01", "\xE2\x98\xBA"},                                  // ☺
        {"\x7F", "\xE2\x8C\x82"},                                  // ⌂
        {"a\r\nb", "a\nb"},                                        // the terminal needs no CR
    };
    for (const caso& c : casos) {
        testing::internal::CaptureStdout();
        pc::escribe_utf8(c.cp437.data(), c.cp437.size());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.utf8) << c.cp437;
    }

    // With echo on, printed text goes out the same way.
    pc::detiene_maquina();
    pc::configuracion conf;
    conf.eco = true;
    pc::arranca_maquina(conf, nullptr);
    testing::internal::CaptureStdout();
    pc::imprime(
        "\xAD"
        "Hola %s!\n",
        "mundo");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xC2\xA1Hola mundo!\n");
    EXPECT_EQ(pc::dos().salida,
              "\xAD"
              "Hola mundo!\n");
}

}  // namespace
