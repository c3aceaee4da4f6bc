// Gathers the chunks of a PNG that make its picture, reading no others.
#include "herramientas/brolconv_trozos.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "herramientas/brolconv_ficheros.h"
#include "pc/idioma.h"

namespace brolconv {

namespace {

constexpr uint32_t max_trozo = 0x7FFFFFFF;         // the most a PNG chunk may hold
constexpr uint32_t max_trozo_guardado = 1u << 20;  // far more than IHDR, PLTE or tRNS take

uint32_t lee_32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void pon_32(std::vector<uint8_t>& v, uint32_t n) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(n >> s));
}

void lee(FILE* f, uint8_t* destino, size_t n, const std::string& ruta) {
    if (fread(destino, 1, n, f) == n) return;
    if (ferror(f)) rechaza(ruta, std::string(pc::traduce("cannot read: ")) + strerror(errno));
    rechaza(ruta, pc::traduce("bad PNG: the file ends inside a chunk"));
}

// A short chunk is read through the buffer, a long one passed over with a seek.
void salta(FILE* f, uint64_t n, const std::string& ruta) {
    uint8_t resto[4096];
    if (n <= sizeof resto) return lee(f, resto, size_t(n), ruta);
    if (fseeko(f, off_t(n), SEEK_CUR) != 0)
        rechaza(ruta, std::string(pc::traduce("cannot read: ")) + strerror(errno));
}

// The most image data a picture of this header can need: its rows with their filter bytes,
// twice over, and a margin for the compressor's blocks; 0 when the header is not one that
// libpng takes (it then says what is wrong).
uint64_t datos_maximos(const std::vector<uint8_t>& ihdr) {
    if (ihdr.size() != 13) return 0;
    uint64_t ancho = lee_32(&ihdr[0]), alto = lee_32(&ihdr[4]);
    int bits = ihdr[8], tipo = ihdr[9];
    int canales = tipo == 0 ? 1 : tipo == 2 ? 3 : tipo == 3 ? 1 : tipo == 4 ? 2 : tipo == 6 ? 4 : 0;
    if (!ancho || !alto || ancho > max_trozo || alto > max_trozo || !canales || bits > 16) return 0;
    uint64_t fila = (ancho * uint64_t(canales) * uint64_t(bits) + 7) / 8 + 1;
    return 2 * fila * alto + 65536;
}

}  // namespace

std::vector<uint8_t> lee_trozos_png(FILE* f, const std::string& ruta,
                                    const std::function<void(int, int)>& comprueba) {
    std::vector<uint8_t> salida, ihdr, datos;
    std::string guardados;  // the types of the chunks kept, one after another
    bool en_datos = false;
    uint64_t maximo = 0;
    for (;;) {
        uint8_t cabecera[8];
        size_t n = fread(cabecera, 1, sizeof cabecera, f);
        if (n == 0 && !ferror(f)) break;  // libpng says what is missing
        if (n < sizeof cabecera) lee(f, cabecera + n, sizeof cabecera - n, ruta);
        uint32_t largo = lee_32(cabecera);
        const char tipo[5] = {char(cabecera[4]), char(cabecera[5]), char(cabecera[6]),
                              char(cabecera[7]), 0};
        bool idat = std::memcmp(tipo, "IDAT", 4) == 0;
        if (en_datos && !idat) break;  // the picture is whole: the rest is not read
        if (largo > max_trozo)
            rechaza(ruta, std::string(pc::traduce("bad PNG: chunk ")) + tipo +
                              pc::traduce(" says it holds ") + cuenta_bytes(largo) +
                              pc::traduce(", more than a chunk may"));
        if (idat) {
            if (!en_datos) {
                maximo = datos_maximos(ihdr);
                if (!maximo) break;  // a header libpng refuses, before any image data
                comprueba(int(lee_32(&ihdr[0])), int(lee_32(&ihdr[4])));
            }
            en_datos = true;
            if (datos.size() + largo > maximo)
                rechaza(ruta, pc::traduce("bad PNG: more than ") + cuenta_bytes(maximo) +
                                  pc::traduce(" of image data, far more than its picture takes"));
            size_t antes = datos.size();
            datos.resize(antes + largo + 4);
            lee(f, datos.data() + antes, largo + 4, ruta);
            uLong crc = crc32(crc32(0, cabecera + 4, 4), datos.data() + antes, largo);
            if (crc != lee_32(datos.data() + antes + largo))
                rechaza(ruta, pc::traduce("bad PNG: IDAT: CRC error"));
            datos.resize(antes + largo);
            continue;
        }
        // Ancillary chunks play no part but the first tRNS, the transparency.
        bool critico = !(cabecera[4] & 0x20);
        bool repetido = guardados.find(tipo) != std::string::npos;
        if (!critico && (std::memcmp(tipo, "tRNS", 4) != 0 || repetido)) {
            salta(f, uint64_t(largo) + 4, ruta);
            continue;
        }
        guardados += tipo;
        if (largo > max_trozo_guardado)
            rechaza(ruta, std::string(pc::traduce("bad PNG: chunk ")) + tipo + pc::traduce(" of ") +
                              cuenta_bytes(largo) + pc::traduce(" is too long"));
        size_t antes = salida.size();
        salida.insert(salida.end(), cabecera, cabecera + 8);
        salida.resize(antes + 8 + largo + 4);
        lee(f, salida.data() + antes + 8, largo + 4, ruta);
        if (std::memcmp(tipo, "IHDR", 4) == 0)
            ihdr.assign(salida.begin() + long(antes) + 8,
                        salida.begin() + long(antes) + 8 + long(largo));
        // libpng stops at the end, and refuses a critical chunk it does not know or has had.
        bool conocido = std::memcmp(tipo, "IHDR", 4) == 0 || std::memcmp(tipo, "PLTE", 4) == 0 ||
                        std::memcmp(tipo, "tRNS", 4) == 0;
        if (!conocido || repetido) return salida;
    }
    if (en_datos) {
        pon_32(salida, uint32_t(datos.size()));
        size_t tipo = salida.size();
        salida.insert(salida.end(), {'I', 'D', 'A', 'T'});
        salida.insert(salida.end(), datos.begin(), datos.end());
        pon_32(salida, uint32_t(crc32(0, salida.data() + tipo, uInt(salida.size() - tipo))));
        const uint8_t fin[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        salida.insert(salida.end(), fin, fin + sizeof fin);
    }
    return salida;
}

}  // namespace brolconv
