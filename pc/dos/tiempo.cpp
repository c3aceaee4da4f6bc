// The run time's delay, sleep and exit, and its sound and nosound, which drive the timer's
// channel 2 and port 0x61 as the run time's own code does.
#include "pc/nucleo/maquina.h"

namespace pc {

// The DOS C run time's delay counts the timer's 1193 ticks to the millisecond.
void delay(unsigned milisegundos) {
    entra();
    avanza(int64_t(milisegundos) * 1193 / hz_timer * 1000000000 +
           int64_t(milisegundos) * 1193 % hz_timer * 1000000000 / hz_timer);
}

unsigned sleep(unsigned segundos) {
    entra();
    avanza(int64_t(segundos) * 1000000000LL);
    return 0;
}

void termina(int estado) {
    entra();
    throw fin_programa{estado, true};
}

void sound(unsigned frecuencia) {
    uint16_t f = uint16_t(frecuencia);
    if (f <= 18) return;
    uint16_t divisor = uint16_t(1193181 / f);
    uint8_t p = lee_puerto(0x61);
    if (!(p & 3)) {
        escribe_puerto(0x61, p | 3);
        escribe_puerto(0x43, 0xB6);
    }
    escribe_puerto(0x42, uint8_t(divisor & 0xFF));
    escribe_puerto(0x42, uint8_t(divisor >> 8));
}

void nosound() { escribe_puerto(0x61, lee_puerto(0x61) & 0xFC); }

}  // namespace pc
