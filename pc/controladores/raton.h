// The mouse driver, INT 33h, moved by the host's mouse or the key script.
#pragma once

#include <cstdint>

#include "pc/hardware/vga.h"
#include "pc/nucleo/dispositivo.h"

namespace pc {

// Installs the driver; INT 33h names it only when the settings want a mouse. The VGA lays
// its cursor over each picture.
struct estado_raton final : dispositivo, superposicion {
    explicit estado_raton(estado_vga& vga);
    const char* nombre() const override { return "the mouse driver"; }
    void mueve(int x, int y);
    void boton(int boton, bool pulsado);
    bool visible() const override;
    void dibuja(uint8_t* indices, int ancho, int alto) const override;

    int x = 0, y = 0;          // the driver's units: 0-639 across, 0-199 down
    uint16_t botones = 0;      // bit 0 left, 1 right, 2 middle
    int contador_cursor = -1;  // the cursor shows at 0; hiding counts down, showing up to 0
    uint16_t forma[32] = {};
    int16_t punta_x = 0, punta_y = 0;
};

estado_raton& raton();

}  // namespace pc
