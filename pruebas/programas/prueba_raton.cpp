// Test program: mode 19 with the mouse cursor shown; at the first click it prints where the
// mouse is, in the driver's units, and ends.
#include "graficos/graficos.h"
#include "pc/arranque.h"
#include "pc/pc.h"

namespace {

void principal() {
    modgraf(19);
    if (!raton_ini()) {
        pc::imprime("sin raton");
        pc::termina(1);
    }
    activa_raton();
    while (!click()) espera_retrazo();
    int16_t x, y;
    posicion_raton(&x, &y);
    modgraf(3);
    pc::imprime("%d %d\n", x, y);
}

}  // namespace

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "prueba_raton", principal); }
