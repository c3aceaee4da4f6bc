// PCX pictures: the header is skipped unread and 64000 run-length coded pixels follow, then a
// marker byte and the 256-colour palette.
#include <cstring>

#include "graficos/graficos.h"
#include "graficos/interno.h"
#include "graficos/rle_pcx.h"
#include "pc/pc.h"

void pon_pcx(const char* fichero) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(false, "No se puede abrir el fichero %s", fichero);
    for (int i = 0; i < 128; ++i) pc::lee_caracter(f);
    // Each pixel goes straight to video memory and shows in whatever colours the DAC holds.
    uint16_t destino = 0;
    decodifica_rle_pcx(f, [&](uint8_t valor, uint16_t veces) {
        for (uint16_t i = 0; i < veces; ++i) pc::escribe_memoria(0xA000, destino++, valor);
    });
    pc::lee_caracter(f);  // the palette marker, whatever its value
    uint8_t* dir_lectura = static_cast<uint8_t*>(toma_bloque(768));
    if (!dir_lectura) detiene(false, "NO HAY MEMORIA, PEDAZO DE CAPULLO.");
    for (int i = 0; i < 768; ++i) dir_lectura[i] = uint8_t(pc::lee_caracter(f));
    asigna_rgb(dir_lectura);
    pc::cierra_fichero(f);
    pc::libera_memoria(dir_lectura);
}

void asigna_rgb(uint8_t* dir_lectura) {
    for (int i = 0; i < 768; ++i) dir_lectura[i] >>= 2;
    uint32_t lejana = pc::direccion_lejana(dir_lectura);
    pc::registros r;
    r.ax = 0x1012;
    r.bx = 0;
    r.cx = 256;
    r.es = uint16_t(lejana >> 16);
    r.dx = uint16_t(lejana);
    pc::interrupcion(0x10, r);
}

void carga_pcx(const char* fichero, uint8_t* pantalla) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(false, "No se puede abrir el fichero %s", fichero);
    pc::situa_fichero(f, 128);
    uint8_t* destino = pantalla;
    decodifica_rle_pcx(f, [&](uint8_t valor, uint16_t veces) {
        if (veces == 1) {
            *destino++ = valor;
        } else {
            std::memset(destino, valor, veces);
            destino += veces;
        }
    });
    pc::lee_caracter(f);
    for (int i = 0; i < 768; ++i) paleta_antigua[i] = uint8_t(uint8_t(pc::lee_caracter(f)) >> 2);
    pc::cierra_fichero(f);
}
