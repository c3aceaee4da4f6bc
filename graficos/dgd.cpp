// DGD images: reading them, and drawing them on the screen or into a screen buffer.
#include <cstring>

#include "graficos/graficos.h"
#include "graficos/interno.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t segmento_video = 0xA000;
constexpr int32_t tam_pantalla = 64000;

// Screen buffers are 64000 bytes; a pixel that some caller's arithmetic puts outside is not
// written, rather than landing in whatever memory lies beside the buffer.
inline void escribe(uint8_t* pantalla, int32_t posicion, uint8_t valor) {
    if (posicion >= 0 && posicion < tam_pantalla) pantalla[posicion] = valor;
}

// Copies n bytes between a buffer row and packed pixels, keeping to the buffer.
inline void copia_fila(uint8_t* pantalla, int32_t posicion, const uint8_t* desde, uint8_t* hacia,
                       int32_t n) {
    int32_t inicio = posicion < 0 ? -posicion : 0;
    int32_t fin = posicion + n > tam_pantalla ? tam_pantalla - posicion : n;
    if (fin <= inicio) return;
    if (desde)
        std::memcpy(pantalla + posicion + inicio, desde + inicio, size_t(fin - inicio));
    else
        std::memcpy(hacia + inicio, pantalla + posicion + inicio, size_t(fin - inicio));
}

}  // namespace

uint8_t* lee_dgd(const char* fichero) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(true, "No se puede abrir el fichero %s", fichero);
    int8_t ancho = int8_t(pc::lee_caracter(f));
    int8_t alto = int8_t(pc::lee_caracter(f));
    // The signed product in 16 bits plus 2, as an unsigned count; never less than the two
    // header bytes that are written into it, whatever the header says.
    uint16_t tam = uint16_t(int16_t(ancho * alto) + 2);
    if (tam < 2) tam = 2;
    uint8_t* dibujo = static_cast<uint8_t*>(toma_bloque(tam));
    if (!dibujo) detiene(true, "No hay memoria, capullo.");
    dibujo[0] = uint8_t(ancho);
    dibujo[1] = uint8_t(alto);
    uint8_t* p = dibujo + 2;
    for (int8_t fila = 0; fila < alto; ++fila)
        for (int8_t col = 0; col < ancho; ++col) *p++ = uint8_t(pc::lee_caracter(f));
    pc::cierra_fichero(f);
    return dibujo;
}

// All screen addressing is 16-bit, inside the 64 KB window: rows past the bottom go to the
// undisplayed offsets and then round to the top.
void pon_imagen(int16_t columna, int16_t fila, int8_t ancho, int8_t alto, const uint8_t* imagen) {
    uint16_t pos = uint16_t(fila * 320 + columna);
    for (int8_t y = 0; y < alto; ++y) {
        if (ancho > 0) {  // a pokeb for each pixel that is not clear
            pc::escribe_bytes_no_nulos(segmento_video, pos, imagen, uint8_t(ancho));
            pos = uint16_t(pos + ancho);
            imagen += ancho;
        }
        pos = uint16_t(pos + 320 - ancho);
    }
}

uint8_t* corta(int16_t columna, int16_t fila, int8_t ancho, int8_t alto) {
    uint8_t* bloque = static_cast<uint8_t*>(toma_bloque(uint16_t(int16_t(ancho * alto))));
    if (!bloque)
        detiene(false,
                "No hay memoria, \xAD"
                "CAPULLO!");
    uint16_t pos = uint16_t(fila * 320 + columna);
    uint8_t* p = bloque;
    for (int8_t y = 0; y < alto; ++y) {
        for (int8_t x = 0; x < ancho; ++x) *p++ = pc::lee_memoria(segmento_video, pos++);
        pos = uint16_t(pos + 320 - ancho);
    }
    return bloque;
}

void pon_corte(int16_t columna, int16_t fila, int8_t ancho, int8_t alto, uint8_t* imagen) {
    uint16_t pos = uint16_t(fila * 320 + columna);
    const uint8_t* p = imagen;
    for (int8_t y = 0; y < alto; ++y) {
        for (int8_t x = 0; x < ancho; ++x) pc::escribe_memoria(segmento_video, pos++, *p++);
        pos = uint16_t(pos + 320 - ancho);
    }
    pc::libera_memoria(imagen);
}

void pon_punto(uint8_t color, int16_t columna, int16_t fila, uint8_t* pantalla) {
    if (columna < 0 || fila < 0 || columna > 319 || fila > 199) return;
    pantalla[fila * 320 + columna] = color;
}

void borra_zona(int16_t columna, int16_t fila, int16_t ancho, int16_t alto, uint8_t* pantalla) {
    int32_t pos = fila * 320 + columna;
    for (int16_t y = 0; y < alto; ++y, pos += 320)
        for (int16_t x = 0; x < ancho; ++x) escribe(pantalla, pos + x, 0);
}

void pon_imagen_guarda(int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                       const uint8_t* imagen, uint8_t* fondo, uint8_t* pantalla) {
    fondo[0] = uint8_t(ancho);
    fondo[1] = uint8_t(alto);
    uint8_t* guardado = fondo + 2;
    int32_t pos = fila * 320 + columna;
    for (int16_t y = 0; y < alto; ++y, pos += 320) {
        for (int16_t x = 0; x < ancho; ++x, ++imagen, ++guardado) {
            int32_t p = pos + x;
            *guardado = p >= 0 && p < tam_pantalla ? pantalla[p] : 0;
            if (*imagen) escribe(pantalla, p, *imagen);
        }
    }
}

// At least one row is copied, each as one block of `ancho` bytes read as an unsigned count.
void corta_imagen(uint8_t* dibujo, int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                  const uint8_t* pantalla) {
    dibujo[0] = uint8_t(ancho);
    dibujo[1] = uint8_t(alto);
    int32_t largo = uint16_t(ancho);
    int32_t pos = fila * 320 + columna;
    uint8_t* hacia = dibujo + 2;
    int16_t y = 0;
    do {
        copia_fila(const_cast<uint8_t*>(pantalla), pos, nullptr, hacia, largo);
        hacia += largo;
        pos += 320;
    } while (++y < alto);
}

void pon_bloque(int16_t columna, int16_t fila, int16_t ancho, int16_t alto, const uint8_t* imagen,
                uint8_t* pantalla) {
    int32_t largo = uint16_t(ancho);
    int32_t pos = fila * 320 + columna;
    int16_t y = 0;
    do {
        copia_fila(pantalla, pos, imagen, nullptr, largo);
        imagen += largo;
        pos += 320;
    } while (++y < alto);
}

void pon_imagen_escalada(int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                         const uint8_t* dibujo, uint8_t* pantalla) {
    int8_t w = int8_t(dibujo[0]), h = int8_t(dibujo[1]);
    const uint8_t* pixeles = dibujo + 2;
    int32_t total = w > 0 && h > 0 ? w * h : 0;
    for (int16_t i = 0; i < alto; ++i) {
        int16_t r = int16_t(int16_t(i * h) / alto);
        for (int16_t j = 0; j < ancho; ++j) {
            int16_t c = int16_t(int16_t(j * w) / ancho);
            int16_t indice = int16_t(r * w + c);
            // Past 32767 the 16-bit products wrap; such an index is not read.
            if (indice < 0 || indice >= total) continue;
            if (uint8_t v = pixeles[indice]) escribe(pantalla, (fila + i) * 320 + columna + j, v);
        }
    }
}

void pon_imagen_recortada(int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                          const uint8_t* imagen, uint8_t* pantalla) {
    for (int16_t i = 0; i < alto; ++i)
        for (int16_t j = 0; j < ancho; ++j, ++imagen)
            if (*imagen) pon_punto(*imagen, int16_t(columna + j), int16_t(fila + i), pantalla);
}
