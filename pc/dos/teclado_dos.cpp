// The run time's keyboard functions over INT 16h: DOS's kbhit and getch, and bioskey.
#include "pc/dos/dos.h"
#include "pc/nucleo/maquina.h"

namespace pc {

// DOS function 0Bh: is a character waiting? A poll that finds nothing twice in a row lets the
// clock run on to the next thing that can bring a key.
int kbhit() {
    maquina& m = la_maquina();
    sistema_dos& d = dos();
    if (d.pendiente_getch >= 0) return 1;
    bool seguido = m.llamadas == d.llamada_kbhit;  // nothing else since the last kbhit
    registros r;
    r.ax = 0x0100;
    interrupcion(0x16, r);
    bool hay = !(r.flags & 0x40);
    if (!hay && seguido) {
        avanza_hasta(proximo_evento());
        r = registros{};
        r.ax = 0x0100;
        interrupcion(0x16, r);
        hay = !(r.flags & 0x40);
    }
    d.llamada_kbhit = m.llamadas;
    return hay;
}

int bioskey(int cmd) {
    registros r;
    r.pon_ah(uint8_t(cmd));
    interrupcion(0x16, r);
    if (cmd == 1) return (r.flags & 0x40) ? 0 : r.ax;
    return cmd == 2 ? r.al() : r.ax;
}

// DOS function 07h: a key without echo; a key with no character gives 0, then its scan code.
int getch() {
    entra();
    sistema_dos& d = dos();
    if (d.pendiente_getch >= 0) {
        int scan = d.pendiente_getch;
        d.pendiente_getch = -1;
        return scan;
    }
    registros r;
    r.ax = 0;
    interrupcion(0x16, r);
    if ((r.ax & 0xFF) == 0) d.pendiente_getch = r.ax >> 8;
    return r.ax & 0xFF;
}

}  // namespace pc
