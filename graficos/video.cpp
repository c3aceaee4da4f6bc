// Video modes, the retrace wait, and whole-screen transfers.
#include <cstring>

#include "graficos/graficos.h"
#include "graficos/interno.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t segmento_video = 0xA000;
constexpr uint16_t estado_entrada = 0x3DA;
constexpr uint8_t bit_retrazo = 8;

// Polls until a vertical retrace begins; any retrace in progress is let end first, so the
// caller goes on at the very start of one.
inline void espera_inicio_retrazo() {
    while (pc::lee_puerto(estado_entrada) & bit_retrazo) {
    }
    while (!(pc::lee_puerto(estado_entrada) & bit_retrazo)) {
    }
}

}  // namespace

void modgraf(int16_t modo) {
#ifndef GRAFICOS_BROL1
    // Tell the BIOS what kind of display the mode is for: monochrome for mode 7, colour else.
    uint8_t vidbits = modo == 7 ? 0x30 : 0x10;
    uint8_t equipo = pc::lee_memoria(0x0040, 0x0010);
    pc::escribe_memoria(0x0040, 0x0010, uint8_t((equipo & 0xCF) | vidbits));
#endif
    pc::registros r;
    r.ax = uint16_t(modo) & 0x00FF;  // AH = 00h: set mode
    pc::interrupcion(0x10, r);
}

void espera_retrazo() { espera_inicio_retrazo(); }

void vuelca_pantalla(const uint8_t* pantalla) {
    pc::copia_a_memoria(segmento_video, 0, pantalla, 64000);
}

void desplaza_abajo(uint8_t* pantalla) {
    espera_inicio_retrazo();
    // Rows 0-198 to rows 1-199 as one overlapping move; row 0 stays as it was.
    std::memmove(pantalla + 320, pantalla, 63680);
}

void borra_pantalla(uint8_t* pantalla) { std::memset(pantalla, 0, 64000); }

// Rotates the visible picture one column to the left, column by column in video memory.
void movimiento() {
    uint8_t* linea_tmp = static_cast<uint8_t*>(toma_bloque(200));
    uint8_t* linea_borrada = linea_tmp ? static_cast<uint8_t*>(toma_bloque(200)) : nullptr;
    if (!linea_tmp || !linea_borrada) detiene(false, "No hay memoria, capullo.");
    for (uint16_t fila = 0; fila < 200; ++fila)
        linea_borrada[fila] = pc::lee_memoria(segmento_video, uint16_t(fila * 320));
    for (uint16_t c = 1; c < 320; ++c) {
        for (uint16_t fila = 0; fila < 200; ++fila)
            linea_tmp[fila] = pc::lee_memoria(segmento_video, uint16_t(c + fila * 320));
        for (uint16_t fila = 0; fila < 200; ++fila)
            pc::escribe_memoria(segmento_video, uint16_t(c - 1 + fila * 320), linea_tmp[fila]);
    }
    for (uint16_t fila = 0; fila < 200; ++fila)
        pc::escribe_memoria(segmento_video, uint16_t(319 + fila * 320), linea_borrada[fila]);
    pc::libera_memoria(linea_tmp);
    pc::libera_memoria(linea_borrada);
}

void pagina_activa(int8_t numero) {
    pc::registros r;
    r.ax = uint16_t(0x0500 | uint8_t(numero));
    pc::interrupcion(0x10, r);
}
