// The machine's devices, installed in this order at every start: a new device is its own
// files and one line here.
#include "pc/maquina.h"

namespace pc {

void instala_dispositivos() {
    instala_pic();
    instala_teclado();
    instala_puerto_b();
    instala_altavoz();
    instala_vga();
    instala_xms();
    instala_raton();
}

}  // namespace pc
