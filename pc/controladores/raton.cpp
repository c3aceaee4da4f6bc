// The mouse driver, INT 33h: position and buttons from the host's mouse or the key script,
// in the driver's usual units for the 320 x 200 mode (x 0-639, y 0-199), and a cursor that it
// draws when shown, with the shape and hot spot of function 9. The cursor is laid over the
// picture as it is scanned out, so it never stands in the frame buffer that programs read.
#include "pc/controladores/raton.h"

#include <algorithm>

#include "pc/nucleo/maquina.h"
#include "pc/hardware/vga.h"

namespace pc {

estado_raton* raton_actual = nullptr;

namespace {

constexpr uint16_t seg_driver = 0x0290;
constexpr uint16_t dir_servicio = 0x0010;

// The driver's default arrow: screen mask (kept where 1) then cursor mask (inverted where 1).
constexpr uint16_t flecha[32] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                 0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
                                 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

void reinicia(estado_raton& r) {
    r.x = 320, r.y = 100;
    r.visible = -1;
    std::copy(flecha, flecha + 32, r.forma);
    r.punta_x = r.punta_y = 0;
}

void servicio(registros& regs) {
    estado_raton& r = raton();
    if (regs.ax != 3) vga_toca();  // all but the position read may change the cursor shown
    switch (regs.ax) {
        case 0:
            reinicia(r);
            regs.ax = 0xFFFF;  // installed
            regs.bx = 2;       // buttons
            break;
        case 1:
            if (r.visible < 0) ++r.visible;
            break;
        case 2: --r.visible; break;
        case 3:
            regs.bx = r.botones;
            regs.cx = uint16_t(r.x);
            regs.dx = uint16_t(r.y);
            break;
        case 4:
            r.x = std::clamp(int16_t(regs.cx), int16_t(0), int16_t(639));
            r.y = std::clamp(int16_t(regs.dx), int16_t(0), int16_t(199));
            break;
        case 9: {
            r.punta_x = int16_t(regs.bx);
            r.punta_y = int16_t(regs.cx);
            const uint8_t* m = &la_maquina().memoria[lineal(regs.es, regs.dx)];
            for (int i = 0; i < 32; ++i) r.forma[i] = uint16_t(m[2 * i] | (m[2 * i + 1] << 8));
            break;
        }
        default: break;
    }
}

}  // namespace

void instala_raton() {
    reinicia(*(raton_actual = monta<estado_raton>()));
    uint32_t dir = registra_servicio(seg_driver, dir_servicio, servicio);
    if (la_maquina().conf.raton) pon_vector(0x33, dir);
}

void raton_mueve(int x, int y) {
    estado_raton& r = raton();
    x = std::clamp(x, 0, 639), y = std::clamp(y, 0, 199);
    if ((x != r.x || y != r.y) && cursor_visible()) vga_toca();
    r.x = x, r.y = y;
}

void raton_boton(int boton, bool pulsado) {
    estado_raton& r = raton();
    uint16_t bit = uint16_t(1u << boton);
    r.botones = pulsado ? uint16_t(r.botones | bit) : uint16_t(r.botones & ~bit);
}

bool cursor_visible() { return la_maquina().conf.raton && raton().visible >= 0; }

// The cursor over a picture of DAC indices: where the screen mask is 0 the pixel takes the
// cursor mask's colour (15 or 0); where it is 1 a cursor bit inverts the pixel.
void dibuja_cursor(uint8_t* indices, int ancho, int alto) {
    const estado_raton& r = raton();
    if (!cursor_visible()) return;
    int escala = ancho / 320;  // text screens are drawn at twice the size
    int px = r.x * ancho / 640 - r.punta_x * escala, py = r.y * alto / 200 - r.punta_y * escala;
    for (int j = 0; j < 16 * escala; ++j) {
        int y = py + j;
        if (y < 0 || y >= alto) continue;
        uint16_t pantalla = r.forma[j / escala], cursor = r.forma[16 + j / escala];
        for (int i = 0; i < 16 * escala; ++i) {
            int x = px + i;
            if (x < 0 || x >= ancho) continue;
            uint16_t bit = uint16_t(0x8000 >> (i / escala));
            uint8_t& p = indices[size_t(y) * size_t(ancho) + size_t(x)];
            if (!(pantalla & bit))
                p = (cursor & bit) ? 15 : 0;
            else if (cursor & bit)
                p ^= 15;
        }
    }
}

}  // namespace pc
