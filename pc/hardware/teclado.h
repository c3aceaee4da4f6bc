// The keyboard and its controller (ports 0x60 and 0x64), with the keyboard's typematic repeat,
// and the keyboard BIOS over them: INT 9's handler and INT 16h.
#pragma once

#include <cstdint>
#include <deque>

#include "pc/nucleo/dispositivo.h"
#include "pc/pc.h"

namespace pc {

struct estado_teclado : dispositivo {
    std::deque<uint8_t> cola;  // bytes the keyboard has sent that the controller has not taken
    uint8_t dato = 0;          // port 0x60
    bool lleno = false;        // output buffer full: IRQ 1 raised
    // Typematic: the last key pressed repeats while it is held.
    uint8_t repite_codigo = 0;
    bool repite_extendida = false;
    int64_t proxima_repeticion = -1;
    bool pulsadas[2][128] = {};  // [extendida][codigo]
    // DOS getch keeps the scan code of an extended key for the next call.
    int pendiente_getch = -1;
};

extern estado_teclado* teclado_actual;
inline estado_teclado& teclado() { return *teclado_actual; }

void instala_teclado();
void teclado_recibe(uint8_t codigo, bool extendida, bool pulsada);
void teclado_carga();  // the controller takes the keyboard's next byte when it can

void bios_int09(registros& r);  // the BIOS's keyboard interrupt handler
void bios_int16(registros& r);  // the keyboard BIOS

}  // namespace pc
