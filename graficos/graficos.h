// The graphics and device library. Each program links its own build of it: the build for
// brol1 is compiled with GRAFICOS_BROL1 defined, the one for brol2 without.
#pragma once

#include <cstdint>

// --- Video mode, screen buffers and transfers ---
// A screen buffer is 64000 bytes: 320 columns by 200 rows, top row first, one palette index
// per byte, the layout of the frame buffer in mode 19.
void modgraf(int16_t modo);
void espera_retrazo();
void vuelca_pantalla(const uint8_t* pantalla);
void desplaza_abajo(uint8_t* pantalla);
void borra_pantalla(uint8_t* pantalla);
void movimiento();
void pagina_activa(int8_t numero);
