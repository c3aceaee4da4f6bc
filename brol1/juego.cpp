// The level: the background scrolls down a row each frame, new rows entering at the top from
// four pictures in extended memory, while the player steers the sprite and fires the beam.
#include "brol1/brol1.h"
#include "brol1/teclado.h"
#include "graficos/graficos.h"

namespace {

constexpr int16_t filas_rayo = 180;  // the rows that imagen_rayo holds

int16_t ancho_de(const uint8_t* dibujo) { return int8_t(dibujo[0]); }
int16_t alto_de(const uint8_t* dibujo) { return int8_t(dibujo[1]); }

// The beam reaches from the row above the sprite up towards the top, at most the rows of
// beam that exist: a sprite lower than that shows a beam that stops short of the top.
int16_t fila_rayo(int16_t fila) { return fila > filas_rayo ? int16_t(fila - filas_rayo) : 0; }

}  // namespace

void juega_cuadro(estado_juego& e) {
    const uint8_t* teclas = e.teclas;
    // Take away the sprite and the beam drawn last frame.
    pon_bloque(e.columna, e.fila, ancho_de(e.guarda_dibujo), alto_de(e.guarda_dibujo),
               e.guarda_dibujo + 2, e.pantalla_virtual);
    if (e.contador_rayo > 4) {
        int16_t arriba_rayo = fila_rayo(e.fila);
        pon_bloque(int16_t(e.columna + 15), arriba_rayo, 3, int16_t(e.fila - arriba_rayo),
                   e.guarda_rayo + 2, e.pantalla_virtual);
    }
    desplaza_abajo(e.pantalla_virtual);
    if (e.fila_xms == 200) {
        if (e.cursor_xms >= 192000)
            e.cursor_xms = 0;
        else
            e.cursor_xms += 64000;
        xms_a_base(64000, e.fondo_xms, e.handle, int32_t(e.cursor_xms));
        e.fila_xms = 0;
    }
    const uint8_t* fila_nueva = e.fondo_xms + 320 * e.fila_xms;
    for (int i = 0; i < 320; ++i) e.pantalla_virtual[i] = fila_nueva[i];
    ++e.fila_xms;

    e.dibujo_actual = e.contador_rayo > 5 ? e.sprites[frented] : e.sprites[frente];
    if (teclas[espacio] == 1 && e.contador_rayo == 0) {
        e.contador_rayo = 10;
        e.dibujo_actual = e.sprites[frented];
    }
    if (teclas[arriba] == 1 && e.fila > 12) e.fila = int16_t(e.fila - 2);
    if (teclas[abajo] == 1 && e.fila < 196 - alto_de(e.dibujo_actual)) e.fila = int16_t(e.fila + 4);
    if (teclas[izquierda] == 1 && e.columna > 2) {
        e.dibujo_actual = e.contador_rayo >= 5 ? e.sprites[izqud] : e.sprites[izqu];
        e.columna = int16_t(e.columna - 3);
    }
    if (teclas[derecha] == 1 && e.columna < 317 - ancho_de(e.dibujo_actual)) {
        e.dibujo_actual = e.contador_rayo >= 5 ? e.sprites[derd] : e.sprites[der];
        e.columna = int16_t(e.columna + 3);
    }
    if (teclas[escape] == 1) sale(e);

    pon_imagen_guarda(e.columna, e.fila, ancho_de(e.dibujo_actual), alto_de(e.dibujo_actual),
                      e.dibujo_actual + 2, e.guarda_dibujo, e.pantalla_virtual);
    if (e.contador_rayo > 0) {
        if (e.contador_rayo > 5) {
            int16_t arriba_rayo = fila_rayo(e.fila);
            pon_imagen_guarda(int16_t(e.columna + 15), arriba_rayo, 3,
                              int16_t(e.fila - arriba_rayo), e.imagen_rayo, e.guarda_rayo,
                              e.pantalla_virtual);
        }
        --e.contador_rayo;
    }
    vuelca_pantalla(e.pantalla_virtual);
}

void juega(estado_juego& e) {
    for (;;) juega_cuadro(e);
}
