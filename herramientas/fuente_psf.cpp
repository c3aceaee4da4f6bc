// Build tool: makes the adapter's code page 437 character generator from Linux console fonts
// (PSF 1 or 2, gzipped, with a Unicode table). Each code page 437 character is looked up by its
// Unicode value in the fonts in the order given; the first font that has it gives its glyph.
//
//   fuente_psf SALIDA.cpp [--verbose] --8x16 FUENTE... --8x8 FUENTE...
//
// The characters that no font has are left blank: one line says how many, --verbose names each.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/fichero_entero.h"

namespace {

struct fuente {
    int ancho = 0, alto = 0;
    std::vector<std::vector<uint8_t>> glifos;
    std::map<char32_t, size_t> por_unicode;
};

bool lee_gz(const std::string& ruta, std::vector<uint8_t>& datos) {
    gzFile f = gzopen(ruta.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) datos.insert(datos.end(), buf, buf + n);
    gzclose(f);
    return n == 0;
}

uint32_t palabra32(const std::vector<uint8_t>& d, size_t p) {
    return uint32_t(d[p]) | (uint32_t(d[p + 1]) << 8) | (uint32_t(d[p + 2]) << 16) |
           (uint32_t(d[p + 3]) << 24);
}

bool carga(const std::string& ruta, fuente& f, std::string& error) {
    std::vector<uint8_t> d;
    if (!lee_gz(ruta, d)) return error = "cannot read " + ruta, false;
    size_t n, bytes_glifo, p;
    bool psf2 = d.size() >= 32 && palabra32(d, 0) == 0x864AB572;
    if (psf2) {
        size_t cabecera = palabra32(d, 8);
        uint32_t flags = palabra32(d, 12);
        n = palabra32(d, 16);
        bytes_glifo = palabra32(d, 20);
        f.alto = int(palabra32(d, 24));
        f.ancho = int(palabra32(d, 28));
        if (!(flags & 1)) return error = ruta + " has no Unicode table", false;
        p = cabecera;
    } else if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        n = (d[2] & 1) ? 512 : 256;
        bytes_glifo = d[3];
        f.alto = d[3];
        f.ancho = 8;
        if (!(d[2] & 2)) return error = ruta + " has no Unicode table", false;
        p = 4;
    } else {
        return error = ruta + " is not a PSF font", false;
    }
    if (f.ancho != 8 || d.size() < p + n * bytes_glifo) return error = ruta + ": bad size", false;
    for (size_t g = 0; g < n; ++g, p += bytes_glifo)
        f.glifos.emplace_back(d.begin() + long(p), d.begin() + long(p + bytes_glifo));
    // The table: for each glyph, its characters, then a terminator; sequences (after the
    // sequence marker) are combinations and are skipped.
    for (size_t g = 0; g < n && p < d.size(); ++g) {
        bool secuencia = false;
        while (p < d.size()) {
            char32_t u;
            if (psf2) {
                uint8_t b = d[p];
                if (b == 0xFF) {
                    ++p;
                    break;
                }
                if (b == 0xFE) {
                    ++p;
                    secuencia = true;
                    continue;
                }
                size_t largo = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                u = largo == 1 ? b : char32_t(b & (0x7F >> largo));
                for (size_t i = 1; i < largo && p + i < d.size(); ++i)
                    u = (u << 6) | (d[p + i] & 0x3F);
                p += largo;
            } else {
                u = char32_t(d[p] | (d[p + 1] << 8));
                p += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) {
                    secuencia = true;
                    continue;
                }
            }
            if (!secuencia) f.por_unicode.emplace(u, g);
        }
    }
    return true;
}

// Glyphs that some fonts draw under a near twin: the pointers of 0x10 and 0x11.
char32_t gemelo(char32_t u) {
    switch (u) {
        case 0x25BA: return 0x25B6;
        case 0x25C4: return 0x25C0;
        default: return 0;
    }
}

// The table of 8 x `alto` glyphs named `nombre`, as C++, onto `salida`. A character that no
// font has is left blank and counted in `en_blanco`, and named on standard error if `detalla`.
bool tabla(const std::vector<std::string>& rutas, int alto, const char* nombre, bool detalla,
           int& en_blanco, std::string& salida) {
    std::vector<fuente> fuentes(rutas.size());
    for (size_t i = 0; i < rutas.size(); ++i) {
        std::string error;
        if (!carga(rutas[i], fuentes[i], error)) {
            fprintf(stderr, "fuente_psf: %s\n", error.c_str());
            return false;
        }
        if (fuentes[i].alto != alto) {
            fprintf(stderr, "fuente_psf: %s is not 8 x %d\n", rutas[i].c_str(), alto);
            return false;
        }
    }
    char texto[32];
    snprintf(texto, sizeof texto, "[256][%d] = {\n", alto);
    salida += std::string("const uint8_t ") + nombre + texto;
    for (int c = 0; c < 256; ++c) {
        const std::vector<uint8_t>* glifo = nullptr;
        for (char32_t u : {pc::cp437_a_unicode[c], gemelo(pc::cp437_a_unicode[c])}) {
            for (const fuente& f : fuentes) {
                auto it = f.por_unicode.find(u);
                if (u && it != f.por_unicode.end()) {
                    glifo = &f.glifos[it->second];
                    break;
                }
            }
            if (glifo) break;
        }
        if (!glifo && c != 0) {
            ++en_blanco;
            if (detalla)
                fprintf(stderr, "fuente_psf: no 8 x %d glyph for U+%04X (byte %d): left blank\n",
                        alto, unsigned(pc::cp437_a_unicode[c]), c);
        }
        salida += "    {";
        for (int y = 0; y < alto; ++y) {
            snprintf(texto, sizeof texto, "0x%02X,", glifo ? (*glifo)[size_t(y)] : 0);
            salida += texto;
        }
        salida += "},\n";
    }
    salida += "};\n\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: fuente_psf OUT.cpp [--verbose] --8x16 FONT... --8x8 FONT...\n");
        return 2;
    }
    std::vector<std::string> de16, de8, *actual = nullptr;
    bool detalla = false;
    for (int i = 2; i < argc; ++i) {
        if (!strcmp(argv[i], "--8x16"))
            actual = &de16;
        else if (!strcmp(argv[i], "--8x8"))
            actual = &de8;
        else if (!strcmp(argv[i], "--verbose"))
            detalla = true;
        else if (actual)
            actual->push_back(argv[i]);
    }
    std::string salida =
        "// Generated by fuente_psf from the distribution's console fonts.\n"
        "#include \"pc/fuente.h\"\n\nnamespace pc {\n\n";
    int en_blanco = 0;
    if (!tabla(de16, 16, "fuente_8x16", detalla, en_blanco, salida) ||
        !tabla(de8, 8, "fuente_8x8", detalla, en_blanco, salida))
        return 1;
    salida += "}  // namespace pc\n";
    if (en_blanco && !detalla)
        fprintf(stderr,
                "fuente_psf: %d characters have no glyph in the fonts and are left blank "
                "(--verbose names them)\n",
                en_blanco);
    std::string error;
    if (pc::escribe_fichero(argv[1], salida, error)) return 0;
    fprintf(stderr, "fuente_psf: %s\n", error.c_str());
    return 1;
}
