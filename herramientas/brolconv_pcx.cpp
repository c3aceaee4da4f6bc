#include "herramientas/brolconv_pcx.h"

#include "graficos/rle_pcx.h"
#include "herramientas/brolconv_ficheros.h"

namespace brolconv {

namespace {

constexpr size_t tam_cabecera = 128;
constexpr size_t tam_paleta = 1 + 768;  // the 0x0C marker, then the colours
constexpr uint8_t marca_paleta = 0x0C;

uint16_t lee16(const std::vector<uint8_t>& d, size_t p) { return uint16_t(d[p] | d[p + 1] << 8); }

std::string numero_y_esperado(long valor, const char* que, long esperado) {
    return std::to_string(valor) + " " + que + ", not " + std::to_string(esperado);
}

// Where the library's decoder stops reading, run over the file's own bytes. Past the end it
// reads what the loader reads there, -1 taken as 0xFF; each pixel costs at most two bytes,
// so the padding is never used up and the reader never needs refilling.
size_t fin_de_pixeles(const std::vector<uint8_t>& datos) {
    std::vector<uint8_t> resto(datos.begin() + long(tam_cabecera), datos.end());
    size_t tam = resto.size();
    resto.resize(tam + 2 * 64000, 0xFF);
    pc::fichero lector{resto.data(), resto.data() + resto.size()};
    std::vector<uint8_t> pixeles(64000);
    decodifica_rle_pcx(&lector, pixeles.data());
    return tam_cabecera + size_t(lector.pos - resto.data());
}

}  // namespace

void comprueba_pcx(const std::string& ruta) {
    std::vector<uint8_t> d = lee_fichero(ruta);
    if (d.size() < tam_cabecera)
        rechaza(ruta,
                "not a PCX: " + cuenta_bytes(d.size()) + ", shorter than the 128-byte header");
    if (d[0] != 10) {
        char primero[8];
        snprintf(primero, sizeof primero, "0x%02X", d[0]);
        rechaza(ruta, std::string("not a PCX: the first byte is ") + primero + ", not 10");
    }
    // Every field that the loader ignores but that changes what the bytes mean.
    std::string mal;
    auto anota = [&](const std::string& que) { mal += (mal.empty() ? "" : "; ") + que; };
    if (d[2] != 1) anota(numero_y_esperado(d[2], "as encoding (1 is run-length)", 1));
    if (d[3] != 8) anota(numero_y_esperado(d[3], "bits per pixel", 8));
    if (d[65] != 1) anota(numero_y_esperado(d[65], "planes", 1));
    int x0 = lee16(d, 4), y0 = lee16(d, 6), x1 = lee16(d, 8), y1 = lee16(d, 10);
    if (x1 - x0 + 1 != 320 || y1 - y0 + 1 != 200)
        anota("window " + std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) +
              "," + std::to_string(y1) + " is " + std::to_string(x1 - x0 + 1) + " x " +
              std::to_string(y1 - y0 + 1) + ", not 320 x 200");
    if (lee16(d, 66) != 320) anota(numero_y_esperado(lee16(d, 66), "bytes per line", 320));
    if (!mal.empty()) rechaza(ruta, "not a 320 x 200 single-plane 8-bit PCX: " + mal);

    size_t fin = fin_de_pixeles(d);
    if (fin > d.size())
        rechaza(ruta, "truncated: the pixel data runs " + cuenta_bytes(fin - d.size()) +
                          " past the end of the file");
    if (fin + tam_paleta > d.size())
        rechaza(ruta, "truncated: the palette after the pixel data needs " +
                          cuenta_bytes(tam_paleta) + ", the file has " +
                          cuenta_bytes(d.size() - fin) + " left");
    if (d[fin] != marca_paleta)
        rechaza(ruta, "no palette marker 0x0C at byte " + std::to_string(fin) +
                          ", where the pixel data ends");
    if (fin + tam_paleta < d.size())
        avisa(ruta, cuenta_bytes(d.size() - fin - tam_paleta) +
                        " after the palette ignored; other programs may take the palette "
                        "from the file's last 769 bytes instead");
}

std::vector<uint8_t> codifica_pcx(const uint8_t* indices, const uint8_t paleta[256][3]) {
    std::vector<uint8_t> s(tam_cabecera, 0);
    auto pon16 = [&](size_t p, uint16_t v) {
        s[p] = uint8_t(v);
        s[p + 1] = uint8_t(v >> 8);
    };
    s[0] = 10;  // ZSoft
    s[1] = 5;   // version 3.0, with a 256-colour palette at the end
    s[2] = 1;   // run-length coded
    s[3] = 8;
    pon16(8, 319);
    pon16(10, 199);
    pon16(12, 72);
    pon16(14, 72);
    s[65] = 1;
    pon16(66, 320);
    pon16(68, 1);  // colour
    // Runs stop at the end of each line, as standard readers expect.
    for (int y = 0; y < 200; ++y) {
        const uint8_t* fila = indices + 320 * y;
        for (int x = 0; x < 320;) {
            uint8_t v = fila[x];
            int n = 1;
            while (x + n < 320 && n < 63 && fila[x + n] == v) ++n;
            if (n > 1 || v >= 0xC0) s.push_back(uint8_t(0xC0 | n));
            s.push_back(v);
            x += n;
        }
    }
    s.push_back(marca_paleta);
    for (int i = 0; i < 256; ++i) s.insert(s.end(), paleta[i], paleta[i] + 3);
    return s;
}

}  // namespace brolconv
