// The machine's devices, installed in this order at every start: a new device is its own
// header and source (named in pc/CMakeLists.txt), and its include and one line here. The rest
// of the machine sees a device only where it includes the device's header.
#include "pc/hardware/altavoz.h"
#include "pc/nucleo/maquina.h"
#include "pc/hardware/pic.h"
#include "pc/hardware/puerto_b.h"
#include "pc/controladores/raton.h"
#include "pc/hardware/teclado.h"
#include "pc/hardware/vga.h"
#include "pc/controladores/xms.h"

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
