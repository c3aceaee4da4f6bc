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

// --- Palette ---
// The saved palette: colour c at bytes 3c, 3c + 1, 3c + 2, each 0-63. It lives in the
// program's data segment, where the video BIOS can be given its address.
extern uint8_t* paleta_antigua;

// --- PCX pictures (320 x 200, 256 colours) ---
void pon_pcx(const char* fichero);
void asigna_rgb(uint8_t* dir_lectura);
void carga_pcx(const char* fichero, uint8_t* pantalla);

// --- DGD images: a width byte, a height byte, then the rows of pixels ---
uint8_t* lee_dgd(const char* fichero);
// On the screen (the 64 KB video window; positions wrap inside it).
void pon_imagen(int16_t columna, int16_t fila, int8_t ancho, int8_t alto, const uint8_t* imagen);
uint8_t* corta(int16_t columna, int16_t fila, int8_t ancho, int8_t alto);
void pon_corte(int16_t columna, int16_t fila, int8_t ancho, int8_t alto, uint8_t* imagen);
// In a screen buffer.
void pon_punto(uint8_t color, int16_t columna, int16_t fila, uint8_t* pantalla);
void borra_zona(int16_t columna, int16_t fila, int16_t ancho, int16_t alto, uint8_t* pantalla);
void pon_imagen_guarda(int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                       const uint8_t* imagen, uint8_t* fondo, uint8_t* pantalla);
void corta_imagen(uint8_t* dibujo, int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                  const uint8_t* pantalla);
void pon_bloque(int16_t columna, int16_t fila, int16_t ancho, int16_t alto, const uint8_t* imagen,
                uint8_t* pantalla);
void pon_imagen_escalada(int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                         const uint8_t* dibujo, uint8_t* pantalla);
void pon_imagen_recortada(int16_t columna, int16_t fila, int16_t ancho, int16_t alto,
                          const uint8_t* imagen, uint8_t* pantalla);

#ifdef GRAFICOS_BROL1
// Supplied by brol1: puts the BIOS keyboard handler back (harmless when none was taken).
void restaura_teclado();
#endif
