// The keys and the mouse reaching the machine, from the key script or the host: each goes to
// its device, and what changes the device's state is written down for --record-keys.
#include "pc/controladores/raton.h"
#include "pc/hardware/teclado.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

void anota(evento_guion e) {
    maquina& m = la_maquina();
    e.refresco = m.refresco;
    if (m.registro) m.registro->anota(e);
}

}  // namespace

void recibe_tecla(uint8_t codigo, bool extendida, bool pulsada) {
    codigo &= 0x7F;
    estado_teclado& t = teclado();
    bool antes = t.pulsadas[extendida][codigo];
    t.recibe(codigo, extendida, pulsada);
    if (antes != pulsada)
        anota({.tipo = evento_guion::tecla,
               .codigo = codigo,
               .extendida = extendida,
               .pulsada = pulsada});
}

void recibe_raton(int x, int y) {
    estado_raton& r = raton();
    int antes_x = r.x, antes_y = r.y;
    r.mueve(x, y);
    if (r.x != antes_x || r.y != antes_y)
        anota({.tipo = evento_guion::movimiento, .x = r.x, .y = r.y});
}

void recibe_boton(int boton, bool pulsado) {
    estado_raton& r = raton();
    bool antes = r.botones & (1u << boton);
    r.boton(boton, pulsado);
    if (antes != pulsado)
        anota({.tipo = evento_guion::boton, .codigo = uint8_t(boton), .pulsada = pulsado});
}

}  // namespace pc
