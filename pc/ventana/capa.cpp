// The host's texts drawn in the adapter's font into a layer, and the layer over the picture.
#include "pc/ventana/capa.h"

#include <algorithm>
#include <cstddef>

#include "pc/cp437.h"
#include "pc/fuente.h"

namespace pc {

namespace {

// UTF-8 as code page 437: a character it lacks as '?'.
std::string a_cp437(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size();) {
        uint8_t b = uint8_t(texto[i]);
        int largo = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t u = largo == 1 ? b : char32_t(b & (0x7F >> largo));
        for (int k = 1; k < largo && i + size_t(k) < texto.size(); ++k)
            u = u << 6 | (uint8_t(texto[i + size_t(k)]) & 0x3F);
        i += size_t(largo);
        const char32_t* hallado = std::find(cp437_a_unicode + 1, cp437_a_unicode + 256, u);
        r += u < 0x80                           ? char(u)
             : hallado == cp437_a_unicode + 256 ? '?'
                                                : char(hallado - cp437_a_unicode);
    }
    return r;
}

// The text cut into lines of at most `columnas` characters, at spaces where it can.
std::vector<std::string> corta_lineas(const std::string& texto, size_t columnas) {
    std::vector<std::string> lineas;
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t fin = texto.find('\n', inicio);
        std::string parrafo = texto.substr(inicio, fin == std::string::npos ? fin : fin - inicio);
        while (parrafo.size() > columnas) {
            size_t corte = parrafo.rfind(' ', columnas);
            if (corte == std::string::npos || corte == 0) corte = columnas;
            lineas.push_back(parrafo.substr(0, corte));
            parrafo.erase(0, parrafo[corte] == ' ' ? corte + 1 : corte);
        }
        lineas.push_back(parrafo);
        if (fin == std::string::npos) break;
        inicio = fin + 1;
    }
    return lineas;
}

}  // namespace

capa dibuja_aviso(int ancho, int alto, const std::string& texto) {
    capa c;
    if (texto.empty() || ancho < 16 || alto < 32) return c;
    std::string cp437 = a_cp437(texto);
    std::vector<std::string> lineas = corta_lineas(cp437, size_t(ancho / 8 - 2));
    int filas = std::min(int(lineas.size()), alto / 16 - 1);
    c.ancho = ancho, c.alto = alto;
    c.pixeles.assign(size_t(ancho) * size_t(alto), capa::transparente);
    int arriba = alto - (filas + 1) * 16;
    std::fill(c.pixeles.begin() + ptrdiff_t(arriba) * ancho, c.pixeles.end(), capa::fondo);
    for (int l = 0; l < filas; ++l) {
        const std::string& linea = lineas[size_t(l)];
        for (size_t i = 0; i < linea.size(); ++i) {
            const uint8_t* glifo = fuente_8x16[uint8_t(linea[i])];
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    if (glifo[y] & (0x80 >> x))
                        c.pixeles[size_t(arriba + 8 + l * 16 + y) * size_t(ancho) + 8 + i * 8 +
                                  size_t(x)] = capa::letra;
        }
    }
    return c;
}

void compone_capa(const capa& c, uint32_t* destino, int paso, int ancho, int alto,
                  uint32_t color_fondo, uint32_t color_letra) {
    if (c.vacia() || ancho <= 0 || alto <= 0) return;
    for (int y = 0; y < alto; ++y) {
        const uint8_t* fila = &c.pixeles[size_t(y * c.alto / alto) * size_t(c.ancho)];
        uint32_t* d = destino + ptrdiff_t(y) * paso;
        for (int x = 0; x < ancho; ++x) {
            uint8_t v = fila[x * c.ancho / ancho];
            if (v != capa::transparente) d[x] = v == capa::fondo ? color_fondo : color_letra;
        }
    }
}

}  // namespace pc
