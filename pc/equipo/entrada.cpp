// The keys and the mouse reaching the machine, from any input source: each goes to its
// device, and what changes the device's state is told to the listeners.
#include "pc/equipo/entrada.h"

namespace pc {

// Registers itself as the receiver of inputs, then passes each event to the keyboard or the mouse.
// It compares the device's state with the event or with the state afterwards, and tells the
// listeners only of a difference, so a repeated press reaches the device but is not noted.
entradas_equipo::entradas_equipo(estado_teclado& t, estado_raton& r) : teclado(t), raton(r) {
    pon_receptor(this);
}

void entradas_equipo::recibe(const evento_entrada& e) {
    switch (e.tipo) {
        case evento_entrada::tecla: {
            // Seven bits are kept, so the index into pulsadas stays within 0 to 127.
            uint8_t codigo = e.codigo & 0x7F;
            bool antes = teclado.pulsadas[e.extendida][codigo];
            teclado.recibe(codigo, e.extendida, e.pulsada);
            if (antes != e.pulsada)
                anota_entrada({.tipo = evento_entrada::tecla,
                               .refresco = e.refresco,
                               .codigo = codigo,
                               .extendida = e.extendida,
                               .pulsada = e.pulsada});
            break;
        }
        case evento_entrada::movimiento: {
            // Read before mueve changes it; the listeners get the position the mouse ends at, not
            // the one the event carried.
            int antes_x = raton.x, antes_y = raton.y;
            raton.mueve(e.x, e.y);
            if (raton.x != antes_x || raton.y != antes_y)
                anota_entrada({.tipo = evento_entrada::movimiento,
                               .refresco = e.refresco,
                               .x = raton.x,
                               .y = raton.y});
            break;
        }
        case evento_entrada::boton: {
            // The button's number is its bit in botones: button 1 is tested with mask 2.
            bool antes = raton.botones & (1u << e.codigo);
            raton.boton(e.codigo, e.pulsada);
            if (antes != e.pulsada)
                anota_entrada({.tipo = evento_entrada::boton,
                               .refresco = e.refresco,
                               .codigo = e.codigo,
                               .pulsada = e.pulsada});
            break;
        }
    }
}

}  // namespace pc
