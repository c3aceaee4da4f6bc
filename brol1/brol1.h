// brol1, the phase-one game: its entry point, callable from the host's main and from tests,
// and the parts that it is made of.
#pragma once

#include <cstdint>

void principal_brol1();

// The title sequence; returns in mode 19 with the palette faded to black and the buffer clear.
void presentacion(uint8_t* pantalla);

// What start-up hands the play loop.
struct estado_juego {
    uint8_t* pantalla_virtual;
    uint8_t* imagen_rayo;
    uint8_t* guarda_dibujo;
    uint8_t* guarda_rayo;
    uint8_t* fondo_xms;
    uint8_t* sprites[6];  // frente, izqu, der, frented, izqud, derd
    uint8_t* dibujo_actual;
    int16_t columna, fila;
    int16_t contador_rayo;
    int16_t fila_xms;
    uint32_t cursor_xms;
    uint8_t* teclas;
    int16_t handle;
};

enum indice_sprite { frente, izqu, der, frented, izqud, derd };

// The level: one frame a retrace until Esc, which takes the orderly exit.
[[noreturn]] void juega(estado_juego& e);
void juega_cuadro(estado_juego& e);
[[noreturn]] void sale(estado_juego& e);
