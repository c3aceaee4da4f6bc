// Port 0x61 keeps what was last written; bits 0 and 1 go to the speaker. The keyboard's
// acknowledge (bit 7 pulsed high, as a key-state handler does) needs nothing more here: the
// controller hands on its next byte at the end of interrupt.
#include "pc/hardware/puerto_b.h"

#include "pc/hardware/altavoz.h"
#include "pc/nucleo/maquina.h"

namespace pc {

estado_puerto_b::estado_puerto_b(estado_altavoz& a) : altavoz(a) {
    registra_puertos(*this, 0x61, 0x61);
}

uint8_t estado_puerto_b::lee(uint16_t puerto) { return altavoz.anota_lectura(puerto, valor); }

void estado_puerto_b::escribe(uint16_t, uint8_t v) {
    valor = v;
    altavoz.pon_puerta(v);
}

estado_puerto_b& puerto_b() { return busca_dispositivo<estado_puerto_b>(); }

}  // namespace pc
