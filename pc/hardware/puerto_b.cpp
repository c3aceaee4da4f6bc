// Port 0x61 keeps what was last written; bits 0 and 1 go to the speaker. The keyboard's
// acknowledge (bit 7 pulsed high, as a key-state handler does) needs nothing more here: the
// controller hands on its next byte at the end of interrupt.
#include "pc/hardware/puerto_b.h"

#include "pc/hardware/altavoz.h"
#include "pc/nucleo/maquina.h"

namespace pc {

estado_puerto_b* puerto_b_actual = nullptr;

namespace {

uint8_t lee(uint16_t puerto) { return altavoz_anota_lectura(puerto, puerto_b().valor); }

void escribe(uint16_t, uint8_t valor) {
    puerto_b().valor = valor;
    altavoz_pon_puerta(valor);
}

}  // namespace

void instala_puerto_b() {
    puerto_b_actual = monta<estado_puerto_b>();
    registra_puertos(0x61, 0x61, lee, escribe);
}

}  // namespace pc
