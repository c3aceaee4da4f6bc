// The machine's devices, installed in this order at every start: a new device is its own
// header and source (named in pc/CMakeLists.txt), and its include and one line here. The rest
// of the machine sees a device only where it includes the device's header.
#include "pc/altavoz.h"
#include "pc/maquina.h"
#include "pc/pic.h"
#include "pc/puerto_b.h"
#include "pc/raton.h"
#include "pc/teclado.h"
#include "pc/vga.h"
#include "pc/xms.h"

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
