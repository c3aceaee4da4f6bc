// The I/O bus: each port goes to the device that answers it.
#include "pc/maquina.h"

namespace pc {

namespace {

bool de_vga(uint16_t puerto) { return (puerto >= 0x3C0 && puerto <= 0x3CF) || puerto == 0x3DA; }

uint8_t lee_dispositivo(uint16_t puerto) {
    if (de_vga(puerto)) return vga_lee_puerto(puerto);
    if (puerto == 0x60 || puerto == 0x64) return teclado_lee_puerto(puerto);
    if (puerto == 0x61) return altavoz_anota_lectura(puerto, teclado_lee_puerto(puerto));
    if (puerto == 0x20 || puerto == 0x21) return pic_lee_puerto(puerto);
    return 0xFF;  // nothing on the bus
}

}  // namespace

uint8_t lee_puerto(uint16_t puerto) {
    entra();
    maquina& m = la_maquina();
    avanza(coste_puerto);
    uint8_t v = lee_dispositivo(puerto);
    // A loop that does nothing but read this port and keeps getting the same value: the
    // clock jumps to the moment the value changes instead of burning the host's CPU.
    if (puerto == 0x3DA && m.puerto_sondeo == puerto && m.llamada_sondeo + 1 == m.llamadas &&
        m.valor_sondeo == v) {
        avanza_hasta(vga_proximo_cambio(m.ahora));
        v = lee_dispositivo(puerto);
    }
    m.puerto_sondeo = puerto;
    m.llamada_sondeo = m.llamadas;
    m.valor_sondeo = v;
    return v;
}

void escribe_puerto(uint16_t puerto, uint8_t valor) {
    entra();
    avanza(coste_puerto);
    if (de_vga(puerto)) {
        vga_escribe_puerto(puerto, valor);
    } else if (puerto >= 0x40 && puerto <= 0x43) {
        altavoz_escribe_puerto(puerto, valor);
    } else if (puerto == 0x60 || puerto == 0x61 || puerto == 0x64) {
        teclado_escribe_puerto(puerto, valor);
    } else if (puerto == 0x20 || puerto == 0x21) {
        pic_escribe_puerto(puerto, valor);
    }
}

}  // namespace pc
