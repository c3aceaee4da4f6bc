// The mouse driver, INT 33h, moved by the host's mouse or the key script.
#pragma once

#include <cstdint>

#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_raton : dispositivo {
    int x = 0, y = 0;      // the driver's units: 0-639 across, 0-199 down
    uint16_t botones = 0;  // bit 0 left, 1 right, 2 middle
    int visible = -1;      // the cursor shows at 0; hiding counts down, showing up to 0
    uint16_t forma[32] = {};
    int16_t punta_x = 0, punta_y = 0;
};

extern estado_raton* raton_actual;
inline estado_raton& raton() { return *raton_actual; }

// Installs the driver; INT 33h names it only when the settings want a mouse.
void instala_raton();
void raton_mueve(int x, int y);
void raton_boton(int boton, bool pulsado);
bool cursor_visible();
void dibuja_cursor(uint8_t* indices, int ancho, int alto);

}  // namespace pc
