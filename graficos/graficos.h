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

// --- Palette and fades ---
// The saved palette: colour c at bytes 3c, 3c + 1, 3c + 2, each 0-63. It lives in the
// program's data segment, where the video BIOS can be given its address.
extern uint8_t* paleta_antigua;
// The grey-scale flag: 0 normal, 0xFF grey (and paleta_antigua holds the colours).
extern uint8_t activado;
void remapea_color(uint8_t color, uint8_t rojo, uint8_t verde, uint8_t azul);
void saca_color(uint8_t color, uint8_t* rojo, uint8_t* verde, uint8_t* azul);
void gris(int8_t modo);
void fundido();
void efecto1();
void restaura_paleta();
#ifdef GRAFICOS_BROL1
void fundido_entrada();
void pon_paleta();
#endif

// --- Extended memory (XMS) ---
// The move structure that the driver reads: 16 bytes, packed, little-endian.
struct __attribute__((packed)) estructura_mover_xms {
    uint32_t tamano;
    uint16_t shandle;
    uint32_t soffset;
    uint16_t dhandle;
    uint32_t doffset;
};
static_assert(sizeof(estructura_mover_xms) == 16);
extern estructura_mover_xms* mover_xms;  // in the data segment, where DS:SI reaches it
extern uint32_t dir_xms;                 // the driver's entry, segment:offset; 0 until found
uint32_t test_xms();
int16_t reserva_xms(int16_t cantidad);
void base_a_xms(int32_t cantidad, uint8_t* ptr, int16_t handle, int32_t offset_xms);
void xms_a_base(int32_t cantidad, uint8_t* ptr, int16_t handle, int32_t offset_xms);
void libera_xms(int16_t handle);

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

#ifndef GRAFICOS_BROL1
// --- Mouse and BIOS keyboard (brol2's build) ---
uint8_t obt_tecla();
int16_t raton_ini();
void activa_raton();
void desactiva_raton();
int16_t click();
void posicionar_raton(int16_t x, int16_t y);
void posicion_raton(int16_t* x, int16_t* y);
void cambia_raton(const int16_t* dibujo, int16_t x, int16_t y);
#endif

#ifndef GRAFICOS_BROL1
// --- Sound effects on the speaker (brol2's build): rising, falling, down and up after a
// tenth of a second, and two sweeps crossing ---
void sonido();
void sonido2();
void sonido3();
void sonido4();
#endif

#ifdef GRAFICOS_BROL1
// Supplied by brol1: puts the BIOS keyboard handler back (harmless when none was taken).
void restaura_teclado();
#endif
