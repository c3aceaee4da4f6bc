// The PCX loaders as they were first written, decoding a byte at a time: the reference that the
// tests and the differential fuzz target hold the library's wide decoder and loaders to.
#pragma once

#include <cstdint>
#include <cstring>

#include "graficos/graficos.h"
#include "graficos/interno.h"
#include "pc/pc.h"

// 64000 pixels in order: a byte above 192 is a count (its low six bits) for the next byte; any
// other byte is one pixel; past the end of the file -1, taken as 0xFF; a run that would pass
// the 64000th pixel is cut there. `escribe(valor, veces)` receives the pixels, a run at a time.
template <typename Escribe>
void decodifica_rle_pcx_referencia(pc::fichero* f, Escribe&& escribe) {
    uint32_t quedan = 64000;
    while (quedan) {
        uint8_t b = uint8_t(pc::lee_caracter(f));
        if (b > 192) {
            uint8_t valor = uint8_t(pc::lee_caracter(f));
            uint16_t veces = uint16_t(b & 0x3F);
            if (veces > quedan) veces = uint16_t(quedan);
            escribe(valor, veces);
            quedan -= veces;
        } else {
            escribe(b, uint16_t(1));
            --quedan;
        }
    }
}

inline void decodifica_rle_pcx_referencia(pc::fichero* f, uint8_t* pixeles) {
    decodifica_rle_pcx_referencia(f, [&](uint8_t valor, uint16_t veces) {
        std::memset(pixeles, valor, veces);
        pixeles += veces;
    });
}

inline void carga_pcx_referencia(const char* fichero, uint8_t* pantalla) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(false, "No se puede abrir el fichero %s", fichero);
    pc::situa_fichero(f, 128);
    decodifica_rle_pcx_referencia(f, pantalla);
    pc::lee_caracter(f);
    for (int i = 0; i < 768; ++i) paleta_antigua[i] = uint8_t(uint8_t(pc::lee_caracter(f)) >> 2);
    pc::cierra_fichero(f);
}

// Each pixel straight to video memory as it is decoded.
inline void pon_pcx_referencia(const char* fichero) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(false, "No se puede abrir el fichero %s", fichero);
    for (int i = 0; i < 128; ++i) pc::lee_caracter(f);
    uint16_t destino = 0;
    decodifica_rle_pcx_referencia(f, [&](uint8_t valor, uint16_t veces) {
        for (uint16_t i = 0; i < veces; ++i) pc::escribe_memoria(0xA000, destino++, valor);
    });
    pc::lee_caracter(f);
    uint8_t* dir_lectura = static_cast<uint8_t*>(toma_bloque(768));
    if (!dir_lectura) detiene(false, "NO HAY MEMORIA, PEDAZO DE CAPULLO.");
    for (int i = 0; i < 768; ++i) dir_lectura[i] = uint8_t(pc::lee_caracter(f));
    asigna_rgb(dir_lectura);
    pc::cierra_fichero(f);
    pc::libera_memoria(dir_lectura);
}
