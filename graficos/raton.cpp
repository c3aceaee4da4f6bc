// The mouse through the INT 33h driver and a key through the keyboard BIOS; only brol2's build
// has them.
#ifndef GRAFICOS_BROL1

#include "graficos/graficos.h"
#include "pc/pc.h"

namespace {

pc::registros llama_raton(uint16_t funcion, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::registros r;
    r.ax = funcion;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::interrupcion(0x33, r);
    return r;
}

}  // namespace

// The character code only: keys without one (arrows, function keys) all give 0.
uint8_t obt_tecla() { return uint8_t(pc::bioskey(0) & 0xFF); }

int16_t raton_ini() { return llama_raton(0).ax != 0 ? 1 : 0; }

void activa_raton() { llama_raton(1); }

void desactiva_raton() { llama_raton(2); }

// One button alone: both together, the middle one or none give 0.
int16_t click() {
    uint16_t botones = llama_raton(3).bx;
    return botones == 1 || botones == 2 ? 1 : 0;
}

void posicionar_raton(int16_t x, int16_t y) { llama_raton(4, 0, uint16_t(x), uint16_t(y)); }

void posicion_raton(int16_t* x, int16_t* y) {
    pc::registros r = llama_raton(3);
    *x = int16_t(r.cx);
    *y = int16_t(r.dx);
}

void cambia_raton(const int16_t* dibujo, int16_t x, int16_t y) {
    uint32_t lejana = pc::direccion_lejana(dibujo);
    pc::registros r;
    r.ax = 9;
    r.bx = uint16_t(x);
    r.cx = uint16_t(y);
    r.es = uint16_t(lejana >> 16);
    r.dx = uint16_t(lejana);
    pc::interrupcion(0x33, r);
}

#endif
