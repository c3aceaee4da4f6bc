// The mouse driver, INT 33h: position and buttons from the host's mouse or the key script,
// in the driver's usual units for the 320 x 200 mode (x 0-639, y 0-199), and a cursor that it
// draws when shown, with the shape and hot spot of function 9. The cursor is laid over the
// picture as it is scanned out, so it never stands in the frame buffer that programs read.
#include "pc/controladores/raton.h"

#include <algorithm>

#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"

namespace pc {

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
    r.contador_cursor = -1;
    std::copy(flecha, flecha + 32, r.forma);
    r.punta_x = r.punta_y = 0;
}

void int33(estado_raton& r, registros& regs) {
    if (regs.ax != 3) vga_toca();  // all but the position read may change the cursor shown
    switch (regs.ax) {
        case 0:
            reinicia(r);
            regs.ax = 0xFFFF;  // installed
            regs.bx = 2;       // buttons
            break;
        case 1:
            if (r.contador_cursor < 0) ++r.contador_cursor;
            break;
        case 2: --r.contador_cursor; break;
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

estado_raton::estado_raton(estado_vga& vga) {
    reinicia(*this);
    uint32_t dir =
        registra_servicio(seg_driver, dir_servicio, [this](registros& r) { int33(*this, r); });
    if (la_maquina().conf.raton) pon_vector(0x33, dir);
    vga.cursor = this;
}

void estado_raton::mueve(int nueva_x, int nueva_y) {
    nueva_x = std::clamp(nueva_x, 0, 639), nueva_y = std::clamp(nueva_y, 0, 199);
    if ((nueva_x != x || nueva_y != y) && visible()) vga_toca();
    x = nueva_x, y = nueva_y;
}

void estado_raton::boton(int cual, bool pulsado) {
    uint16_t bit = uint16_t(1u << cual);
    botones = pulsado ? uint16_t(botones | bit) : uint16_t(botones & ~bit);
}

bool estado_raton::visible() const { return la_maquina().conf.raton && contador_cursor >= 0; }

// The cursor over a picture of DAC indices: where the screen mask is 0 the pixel takes the
// cursor mask's colour (15 or 0); where it is 1 a cursor bit inverts the pixel.
void estado_raton::dibuja(uint8_t* indices, int ancho, int alto) const {
    if (!visible()) return;
    int escala = ancho / 320;  // text screens are drawn at twice the size
    int px = x * ancho / 640 - punta_x * escala, py = y * alto / 200 - punta_y * escala;
    for (int j = 0; j < 16 * escala; ++j) {
        int fila = py + j;
        if (fila < 0 || fila >= alto) continue;
        uint16_t pantalla = forma[j / escala], cursor = forma[16 + j / escala];
        for (int i = 0; i < 16 * escala; ++i) {
            int col = px + i;
            if (col < 0 || col >= ancho) continue;
            uint16_t bit = uint16_t(0x8000 >> (i / escala));
            uint8_t& p = indices[size_t(fila) * size_t(ancho) + size_t(col)];
            if (!(pantalla & bit))
                p = (cursor & bit) ? 15 : 0;
            else if (cursor & bit)
                p ^= 15;
        }
    }
}

estado_raton& raton() { return busca_dispositivo<estado_raton>(); }

}  // namespace pc
