// The faults of the game's data files that a player or a modder can mend: another format
// under a picture's name, another size, a file cut short.
#include "pc/entradas/examen_datos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "pc/idioma.h"

namespace pc {

namespace {

// Judges a data file from its bytes in memory and returns a phrase about the first fault met, or
// an empty string. The ending of the name, in any letter case, picks the check. A picture goes
// through signature, header, size, pixels and palette in that order, and each stage reads bytes
// that the earlier ones showed to be there. The pixel stage walks the run-length data, and where
// it stops is where the palette is looked for.
bool termina_en(const std::string& nombre, const char* extension) {
    size_t n = std::strlen(extension);
    if (nombre.size() < n) return false;
    return std::equal(nombre.end() - ptrdiff_t(n), nombre.end(), extension,
                      [](char a, char b) { return std::tolower(uint8_t(a)) == b; });
}

// Formats a picture may really be in, by their first bytes.
const char* otro_formato(const uint8_t* b, size_t n) {
    struct firma {
        const char* bytes;
        size_t n;
        const char* nombre;
    };
    static const firma firmas[] = {{"\xFF\xD8\xFF", 3, traduce_luego("a JPEG picture")},
                                   {"\x89PNG", 4, traduce_luego("a PNG picture")},
                                   {"GIF8", 4, traduce_luego("a GIF picture")},
                                   {"BM", 2, traduce_luego("a BMP picture")}};
    // The length is compared first, so a file shorter than a signature is not read past its end.
    for (const firma& f : firmas)
        if (n >= f.n && std::memcmp(b, f.bytes, f.n) == 0) return traduce(f.nombre);
    return nullptr;
}

// Low byte first: 0x3F 0x01 gives 319.
uint16_t palabra(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }

// How far the pixels of a 320 x 200 picture run in the file: the pixels decoded before the
// bytes ran out, and the position after the last byte they took.
struct pixeles_pcx {
    size_t hechos = 0;
    size_t fin = 0;
};

// Counts pixels without storing them. The caller must have checked that n is at least 128, since
// the data starts after that header.
pixeles_pcx decodifica(const uint8_t* b, size_t n) {
    pixeles_pcx p;
    size_t i = 128;
    while (p.hechos < 64000 && i < n) {
        uint8_t c = b[i++];
        // Above 192 the low six bits are a repeat count for the next byte: 0xC5 and a value make 5
        // pixels from two bytes. 192 itself counts as one plain pixel.
        if (c > 192) {
            if (i >= n) break;
            ++i;
            // A run may pass the last pixel, so the count is held at 64000, which the caller
            // compares against.
            p.hechos = std::min<size_t>(64000, p.hechos + (c & 0x3F));
        } else {
            ++p.hechos;
        }
    }
    p.fin = i;
    return p;
}

std::string examina_pcx(const uint8_t* b, size_t n) {
    // Asked before the header checks, so that a renamed JPEG is named as such even when it is very
    // short.
    if (const char* otro = otro_formato(b, n)) {
        char r[128];
        snprintf(r, sizeof r, traduce("is %s, not a PCX"), otro);
        return r;
    }
    if (n < 128 || b[0] != 0x0A || b[2] != 1)
        return n < 128 ? traduce("is ") + std::to_string(n) +
                             traduce(" bytes, shorter than a PCX header")
                       : traduce("is not a PCX picture (it does not begin as one)");
    if (b[3] != 8 || b[65] != 1)
        return traduce("is a PCX picture of ") + std::to_string(b[3]) + traduce(" bits in ") +
               std::to_string(b[65]) + traduce(" planes, where the game reads 8 bits in one plane");
    // The corners are inclusive: 0 to 319 is 320 across. In int, swapped corners give a zero or
    // negative size that the message can show.
    int ancho = palabra(b + 8) - palabra(b + 4) + 1, alto = palabra(b + 10) - palabra(b + 6) + 1;
    if (ancho != 320 || alto != 200)
        return traduce("is ") + std::to_string(ancho) + " x " + std::to_string(alto) +
               traduce(", where the game reads 320 x 200");
    pixeles_pcx p = decodifica(b, n);
    if (p.hechos < 64000)
        return traduce("ends after ") + std::to_string(p.hechos) +
               traduce(" of its 64000 pixels (the rest shows in colour 255)");
    if (n <= p.fin)
        return traduce("ends with its pixels, with no palette (every colour shows white)");
    // One byte at p.fin marks the palette. The check above keeps this from wrapping below zero:
    // with p.fin 1000 and n 1500, 499 palette bytes are left. Bytes beyond 768 are accepted.
    size_t paleta = n - p.fin - 1;
    if (paleta < 768)
        return traduce("ends ") + std::to_string(paleta) +
               traduce(" bytes into its palette of 768 (the colours it lacks show white)");
    if (b[p.fin] != 12) return traduce("has no 256-colour palette after its pixels");
    return {};
}

std::string examina_rub(const uint8_t* b, size_t n) {
    if (n < 2)
        return std::string(n == 1 ? traduce("is 1 byte") : traduce("is empty")) +
               traduce(", shorter than a sprite's size");
    // Two size bytes, then one byte a pixel: 16 x 16 takes 258 bytes.
    size_t ancho = b[0], alto = b[1], tam = 2 + ancho * alto;
    char sprite[64];
    snprintf(sprite, sizeof sprite, traduce("%zu x %zu sprite"), ancho, alto);
    if (n < tam)
        return traduce("ends after ") + std::to_string(n - 2) + traduce(" of the ") +
               std::to_string(ancho * alto) + traduce(" pixels of its ") + sprite;
    if (n > tam) {
        char r[160];
        snprintf(r, sizeof r, traduce("is %zu bytes, where its %s takes %zu"), n, sprite, tam);
        return r;
    }
    return {};
}

}  // namespace

std::string examina_fichero_datos(const std::string& nombre, const uint8_t* bytes, size_t n) {
    if (termina_en(nombre, ".pcx")) return examina_pcx(bytes, n);
    if (termina_en(nombre, ".rub")) return examina_rub(bytes, n);
    return {};
}

}  // namespace pc
