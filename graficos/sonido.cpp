// The sound effects: sweeps of the speaker's frequency, one sound() call after another, as fast
// as the machine makes them. Each counter is 32 bits; sound() gets its low 16.
#ifndef GRAFICOS_BROL1

#include "graficos/graficos.h"
#include "graficos/interno.h"

namespace {

unsigned bajos(int32_t cont) { return unsigned(cont) & 0xFFFF; }

}  // namespace

void sonido() {
    for (int32_t cont = 0; cont < 100000; ++cont) pc::sound(bajos(cont));
    pc::nosound();
}

void sonido2() {
    for (int32_t cont = 100000; cont > 0; --cont) pc::sound(bajos(cont));
    pc::nosound();
}

void sonido3() {
    pc::delay(100);
    for (int32_t cont = 10000; cont > 0; --cont) pc::sound(bajos(cont));
    for (int32_t cont = 0; cont < 10000; ++cont) pc::sound(bajos(cont));
    pc::nosound();
}

void sonido4() {
    int32_t cont2 = 0;
    for (int32_t cont = 100000; cont > 0; --cont, ++cont2) {
        pc::sound(bajos(cont));
        pc::sound(bajos(cont2));
    }
    pc::nosound();
}

#endif
