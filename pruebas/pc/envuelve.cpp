// The help's lines cut at 100 columns by characters, not bytes: a text with letters of two
// bytes in UTF-8 breaks where the same text in letters of one byte breaks.
#include <gtest/gtest.h>

#include <string>

#include "pc/configuracion/opciones.h"

namespace {

// The text with each two-byte letter given as one plain letter.
std::string en_ascii(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(texto[i]);
        r += c >= 0xC0 ? 'x' : char(c);
        if (c >= 0xC0) ++i;
    }
    return r;
}

TEST(Envuelve, CortaPorCaracteresYNoPorBytes) {
    const std::string palabras[] = {"canción", "también", "rápido", "pequeño", "línea", "así"};
    for (const std::string& palabra : palabras) {
        std::string texto;
        for (int i = 0; i < 40; ++i) texto += (i ? " " : "") + palabra;
        std::string cortado = pc::envuelve("  --opcion", texto, "    ");
        EXPECT_EQ(en_ascii(cortado), pc::envuelve("  --opcion", en_ascii(texto), "    "))
            << palabra;
        EXPECT_NE(cortado.find('\n'), cortado.size() - 1) << "one line only: " << palabra;
    }
}

}  // namespace
