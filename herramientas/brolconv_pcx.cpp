#include "herramientas/brolconv_pcx.h"

#include "graficos/rle_pcx.h"
#include "herramientas/brolconv_ficheros.h"
#include "herramientas/pcx_estandar.h"
#include "pc/idioma.h"

namespace brolconv {

namespace {

using herramientas::marca_paleta_pcx;
using herramientas::tam_cabecera_pcx;
using herramientas::tam_paleta_pcx;

// The most of a file that the loader reads: the header, two bytes a pixel at worst (a count
// of one and the value), the marker and the palette. Past that, a file's bytes play no part.
constexpr size_t tam_maximo = tam_cabecera_pcx + 2 * 64000 + tam_paleta_pcx;

uint16_t lee16(const std::vector<uint8_t>& d, size_t p) { return uint16_t(d[p] | d[p + 1] << 8); }

std::string numero_y_esperado(long valor, const char* que, long esperado) {
    return std::to_string(valor) + " " + que + pc::traduce(", not ") + std::to_string(esperado);
}

// Where the library's decoder stops reading, run over the file's own bytes. Past the end it
// reads what the loader reads there, -1 taken as 0xFF; each pixel costs at most two bytes,
// so the padding is never used up and the reader never needs refilling.
size_t fin_de_pixeles(const std::vector<uint8_t>& datos) {
    std::vector<uint8_t> resto(datos.begin() + long(tam_cabecera_pcx), datos.end());
    size_t tam = resto.size();
    resto.resize(tam + 2 * 64000, 0xFF);
    pc::fichero lector{resto.data(), resto.data() + resto.size()};
    std::vector<uint8_t> pixeles(64000);
    decodifica_rle_pcx(&lector, pixeles.data());
    return tam_cabecera_pcx + size_t(lector.pos - resto.data());
}

}  // namespace

void comprueba_pcx(const std::string& ruta) {
    principio_fichero fichero = lee_principio(ruta, tam_maximo);
    const std::vector<uint8_t>& d = fichero.datos;
    uint64_t tam = fichero.tam;
    if (tam < tam_cabecera_pcx)
        rechaza(ruta, pc::traduce("not a PCX: ") + cuenta_bytes(tam) +
                          pc::traduce(", shorter than the 128-byte header"));
    if (d[0] != 10) {
        char primero[8];
        snprintf(primero, sizeof primero, "0x%02X", d[0]);
        rechaza(ruta, std::string(pc::traduce("not a PCX: the first byte is ")) + primero +
                          pc::traduce(", not 10"));
    }
    // Every field that the loader ignores but that changes what the bytes mean.
    std::string mal;
    auto anota = [&](const std::string& que) { mal += (mal.empty() ? "" : "; ") + que; };
    if (d[2] != 1) anota(numero_y_esperado(d[2], pc::traduce("as encoding (1 is run-length)"), 1));
    if (d[3] != 8) anota(numero_y_esperado(d[3], pc::traduce("bits per pixel"), 8));
    if (d[65] != 1) anota(numero_y_esperado(d[65], pc::traduce("planes"), 1));
    int x0 = lee16(d, 4), y0 = lee16(d, 6), x1 = lee16(d, 8), y1 = lee16(d, 10);
    if (x1 - x0 + 1 != 320 || y1 - y0 + 1 != 200)
        anota(pc::traduce("window ") + std::to_string(x0) + "," + std::to_string(y0) + "-" +
              std::to_string(x1) + "," + std::to_string(y1) + pc::traduce(" is ") +
              std::to_string(x1 - x0 + 1) + " x " + std::to_string(y1 - y0 + 1) +
              pc::traduce(", not 320 x 200"));
    if (lee16(d, 66) != 320)
        anota(numero_y_esperado(lee16(d, 66), pc::traduce("bytes per line"), 320));
    if (!mal.empty()) rechaza(ruta, pc::traduce("not a 320 x 200 single-plane 8-bit PCX: ") + mal);

    size_t fin = fin_de_pixeles(d);
    // A file that ends before the palette would was read whole.
    if (fin > tam)
        rechaza(ruta, pc::traduce("truncated: the pixel data runs ") + cuenta_bytes(fin - tam) +
                          pc::traduce(" past the end of the file"));
    if (fin + tam_paleta_pcx > tam)
        rechaza(ruta, pc::traduce("truncated: the palette after the pixel data needs ") +
                          cuenta_bytes(tam_paleta_pcx) + pc::traduce(", the file has ") +
                          cuenta_bytes(tam - fin) + pc::traduce(" left"));
    if (d[fin] != marca_paleta_pcx)
        rechaza(ruta, pc::traduce("no palette marker 0x0C at byte ") + std::to_string(fin) +
                          pc::traduce(", where the pixel data ends"));
    if (fin + tam_paleta_pcx < tam)
        avisa(ruta, cuenta_bytes(tam - fin - tam_paleta_pcx) +
                        pc::traduce(" after the palette ignored; other programs may take the "
                                    "palette from the file's last 769 bytes instead"));
}

}  // namespace brolconv
