// The keyboard BIOS: the interrupt 9 handler, which keeps Shift, Ctrl and Alt and turns the
// controller's bytes into (scan code, character) words in the key buffer of the BIOS data
// area, and INT 16h, which reads that buffer.
#include "pc/bios/teclado_bios.h"

#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

using bda::cabeza, bda::cola, bda::estado_e0, bda::estado_mayus, bda::fin_buffer;
constexpr uint16_t inicio_buffer = bda::buffer;

enum : uint8_t {
    mayus_der = 1,
    mayus_izq = 2,
    control = 4,
    alternativa = 8,
    bloq_num = 0x20,
    bloq_mayus = 0x40
};

// What each key gives: the (scan code << 8 | character) word for no shift, Shift, Ctrl and
// Alt, as the PC BIOS gives them for a US keyboard; 0 where the combination gives nothing.
struct traduccion {
    uint16_t normal, mayus, ctrl, alt;
};

const traduccion* traduce(uint8_t codigo) {
    static const traduccion tabla[0x59] = {
        {},
        {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
        {0x0231, 0x0221, 0, 0x7800},       // 1 !
        {0x0332, 0x0340, 0x0300, 0x7900},  // 2 @
        {0x0433, 0x0423, 0, 0x7A00},       // 3 #
        {0x0534, 0x0524, 0, 0x7B00},       // 4 $
        {0x0635, 0x0625, 0, 0x7C00},       // 5 %
        {0x0736, 0x075E, 0x071E, 0x7D00},  // 6 ^
        {0x0837, 0x0826, 0, 0x7E00},       // 7 &
        {0x0938, 0x092A, 0, 0x7F00},       // 8 *
        {0x0A39, 0x0A28, 0, 0x8000},       // 9 (
        {0x0B30, 0x0B29, 0, 0x8100},       // 0 )
        {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // - _
        {0x0D3D, 0x0D2B, 0, 0x8300},       // = +
        {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
        {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
        {0x1071, 0x1051, 0x1011, 0x1000},  // q
        {0x1177, 0x1157, 0x1117, 0x1100},  // w
        {0x1265, 0x1245, 0x1205, 0x1200},  // e
        {0x1372, 0x1352, 0x1312, 0x1300},  // r
        {0x1474, 0x1454, 0x1414, 0x1400},  // t
        {0x1579, 0x1559, 0x1519, 0x1500},  // y
        {0x1675, 0x1655, 0x1615, 0x1600},  // u
        {0x1769, 0x1749, 0x1709, 0x1700},  // i
        {0x186F, 0x184F, 0x180F, 0x1800},  // o
        {0x1970, 0x1950, 0x1910, 0x1900},  // p
        {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},  // [ {
        {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},  // ] }
        {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
        {},                                // Ctrl
        {0x1E61, 0x1E41, 0x1E01, 0x1E00},  // a
        {0x1F73, 0x1F53, 0x1F13, 0x1F00},  // s
        {0x2064, 0x2044, 0x2004, 0x2000},  // d
        {0x2166, 0x2146, 0x2106, 0x2100},  // f
        {0x2267, 0x2247, 0x2207, 0x2200},  // g
        {0x2368, 0x2348, 0x2308, 0x2300},  // h
        {0x246A, 0x244A, 0x240A, 0x2400},  // j
        {0x256B, 0x254B, 0x250B, 0x2500},  // k
        {0x266C, 0x264C, 0x260C, 0x2600},  // l
        {0x273B, 0x273A, 0, 0x2700},       // ; :
        {0x2827, 0x2822, 0, 0x2800},       // ' "
        {0x2960, 0x297E, 0, 0x2900},       // ` ~
        {},                                // left Shift
        {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},  // backslash |
        {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // z
        {0x2D78, 0x2D58, 0x2D18, 0x2D00},  // x
        {0x2E63, 0x2E43, 0x2E03, 0x2E00},  // c
        {0x2F76, 0x2F56, 0x2F16, 0x2F00},  // v
        {0x3062, 0x3042, 0x3002, 0x3000},  // b
        {0x316E, 0x314E, 0x310E, 0x3100},  // n
        {0x326D, 0x324D, 0x320D, 0x3200},  // m
        {0x332C, 0x333C, 0, 0x3300},       // , <
        {0x342E, 0x343E, 0, 0x3400},       // . >
        {0x352F, 0x353F, 0, 0x3500},       // / ?
        {},                                // right Shift
        {0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
        {},                                // Alt
        {0x3920, 0x3920, 0x3920, 0x3920},  // Space
        {},                                // Caps Lock
        {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
        {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
        {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
        {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
        {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
        {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
        {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
        {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
        {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
        {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
        {},                                // Num Lock
        {},                                // Scroll Lock
        {0x4700, 0x4737, 0x7700, 0},       // keypad 7 / Home
        {0x4800, 0x4838, 0x8D00, 0},       // keypad 8 / Up
        {0x4900, 0x4939, 0x8400, 0},       // keypad 9 / PgUp
        {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
        {0x4B00, 0x4B34, 0x7300, 0},       // keypad 4 / Left
        {0x4C00, 0x4C35, 0x8F00, 0},       // keypad 5
        {0x4D00, 0x4D36, 0x7400, 0},       // keypad 6 / Right
        {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
        {0x4F00, 0x4F31, 0x7500, 0},       // keypad 1 / End
        {0x5000, 0x5032, 0x9100, 0},       // keypad 2 / Down
        {0x5100, 0x5133, 0x7600, 0},       // keypad 3 / PgDn
        {0x5200, 0x5230, 0x9200, 0},       // keypad 0 / Ins
        {0x5300, 0x532E, 0x9300, 0},       // keypad . / Del
        {},
        {},
        {},
        {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
        {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    };
    return codigo < 0x59 ? &tabla[codigo] : nullptr;
}

void guarda_tecla(uint16_t tecla) {
    uint16_t final = lee_palabra_bda(cola);
    uint16_t siguiente = uint16_t(final + 2 == fin_buffer ? inicio_buffer : final + 2);
    if (siguiente == lee_palabra_bda(cabeza)) return;  // buffer full: the BIOS beeps and drops it
    pon_palabra_bda(final, tecla);
    pon_palabra_bda(cola, siguiente);
}

bool hay_tecla() { return lee_palabra_bda(cabeza) != lee_palabra_bda(cola); }

uint16_t mira_tecla() { return lee_palabra_bda(lee_palabra_bda(cabeza)); }

uint16_t saca_tecla() {
    uint16_t primera = lee_palabra_bda(cabeza);
    uint16_t tecla = lee_palabra_bda(primera);
    pon_palabra_bda(cabeza, uint16_t(primera + 2 == fin_buffer ? inicio_buffer : primera + 2));
    return tecla;
}

// What a key gives with the shift states of the moment; keys of the cursor block (after 0xE0)
// carry 0xE0 as their character, as an enhanced keyboard's BIOS stores them.
uint16_t tecla_de(uint8_t codigo, bool extendida, uint8_t mayus) {
    if (extendida) {
        if (codigo == 0x1C) return (mayus & control) ? 0xE00A : 0xE00D;  // keypad Enter
        if (codigo == 0x35) return 0xE02F;                               // keypad /
        if (codigo < 0x47 || codigo > 0x53 || codigo == 0x4A || codigo == 0x4C || codigo == 0x4E)
            return 0;
        const traduccion* t = traduce(codigo);
        if (mayus & alternativa) return uint16_t((codigo + 0x50) << 8);
        if (mayus & control) return uint16_t((t->ctrl & 0xFF00) | 0xE0);
        return uint16_t((codigo << 8) | 0xE0);
    }
    const traduccion* t = traduce(codigo);
    if (!t) return 0;
    if (mayus & alternativa) return t->alt;
    if (mayus & control) return t->ctrl;
    bool con_mayus = mayus & (mayus_der | mayus_izq);
    bool letra = (t->normal & 0xFF) >= 'a' && (t->normal & 0xFF) <= 'z';
    if (letra && (mayus & bloq_mayus)) con_mayus = !con_mayus;
    bool teclado_numerico = codigo >= 0x47 && codigo <= 0x53 && codigo != 0x4A && codigo != 0x4E;
    if (teclado_numerico && (mayus & bloq_num)) con_mayus = !con_mayus;
    return con_mayus ? t->mayus : t->normal;
}

// The older INT 16h functions know nothing of the enhanced keyboard: they turn the cursor
// block's 0xE0 into 0 and skip the keys that the old keyboard did not have.
bool tecla_antigua(uint16_t& tecla) {
    uint8_t car = uint8_t(tecla & 0xFF), scan = uint8_t(tecla >> 8);
    if (scan == 0xE0)
        tecla = uint16_t(((car == 0x2F ? 0x35 : 0x1C) << 8) | car);
    else if (car == 0xE0 && scan)
        tecla = uint16_t(scan << 8);
    return !(car == 0 && scan >= 0x85);
}
}  // namespace

void prepara_buffer_teclas() {
    pon_palabra_bda(cabeza, inicio_buffer);
    pon_palabra_bda(cola, inicio_buffer);
    pon_palabra_bda(bda::inicio_teclas, inicio_buffer);
    pon_palabra_bda(bda::final_teclas, fin_buffer);
}

// The BIOS's keyboard interrupt: one byte from the controller, the shift states kept in the
// BIOS data area, and a key word into the buffer for each key that gives one.
void bios_int09(registros&) {
    uint8_t byte = lee_puerto(0x60);
    uint8_t* datos = datos_bios();
    if (byte == 0xE0) {
        datos[estado_e0] |= 2;
    } else {
        bool extendida = datos[estado_e0] & 2;
        datos[estado_e0] &= uint8_t(~2);
        bool pulsada = !(byte & 0x80);
        uint8_t codigo = byte & 0x7F;
        uint8_t& mayus = datos[estado_mayus];
        auto cambia = [&](uint8_t bit) { mayus = pulsada ? (mayus | bit) : (mayus & ~bit); };
        switch (codigo) {
            case 0x2A:
                if (!extendida) cambia(mayus_izq);
                break;  // E0 2A is a fake shift
            case 0x36:
                if (!extendida) cambia(mayus_der);
                break;
            case 0x1D: cambia(control); break;
            case 0x38: cambia(alternativa); break;
            case 0x3A:
                if (pulsada) mayus ^= bloq_mayus;
                break;
            case 0x45:
                if (pulsada && !extendida) mayus ^= bloq_num;
                break;
            case 0x46:
                if (pulsada) mayus ^= 0x10;
                break;
            default:
                if (pulsada) {
                    uint16_t tecla = tecla_de(codigo, extendida, mayus);
                    if (tecla) guarda_tecla(tecla);
                }
                break;
        }
    }
    escribe_puerto(0x20, 0x20);
}

void bios_int16(registros& r) {
    switch (r.ah()) {
        case 0x00:
        case 0x10:
            for (;;) {
                while (!hay_tecla()) avanza_hasta(proximo_evento());
                uint16_t tecla = saca_tecla();
                if (r.ah() == 0x10 || tecla_antigua(tecla)) {
                    r.ax = tecla;
                    return;
                }
            }
        case 0x01:
        case 0x11:
            r.flags |= 0x40;  // ZF: no key
            while (hay_tecla()) {
                uint16_t tecla = mira_tecla();
                if (r.ah() == 0x11 || tecla_antigua(tecla)) {
                    r.ax = tecla;
                    r.flags &= uint16_t(~0x40);
                    return;
                }
                saca_tecla();
            }
            return;
        case 0x02: r.pon_al(lee_bda(estado_mayus)); return;
        default: return;
    }
}

}  // namespace pc
