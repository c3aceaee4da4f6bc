// The video BIOS, INT 10h: mode set, cursor, page, teletype output and the DAC services.
#include "pc/bios/bios_video.h"

#include <cstring>

#include "pc/fuente.h"
#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// The BIOS data area keeps two bytes for each page, column first and row second. The mask holds a
// page number taken from BH inside those eight pairs, so page 9 uses the pair of page 1.
uint8_t* posicion_cursor(uint8_t pagina) { return datos_bios() + bda::cursores + 2 * (pagina & 7); }

// The active text page in video memory.
uint8_t* pagina_activa() {
    // Pages lie 4096 bytes apart, although 80 by 25 cells of two bytes fill just 4000: page 2
    // starts 8192 bytes in.
    return &la_maquina().memoria[mapa::texto + size_t(lee_bda(bda::pagina)) * 4096];
}

// Moves CX colours between the DAC, from entry BX on, and the program's table of three-byte
// entries at ES:DX. The DAC index wraps after 255, so BX = 254 with CX = 3 touches entries 254,
// 255 and 0. Bytes going into the DAC are cut to its 6 bits.
void copia_dac(estado_vga& v, registros& r, bool leer) {
    maquina& m = la_maquina();
    uint8_t* tabla = &m.memoria[lineal(r.es, r.dx)];
    for (unsigned i = 0; i < r.cx; ++i) {
        uint8_t* c = v.dac[(r.bx + i) & 0xFF];
        for (unsigned k = 0; k < 3; ++k) {
            if (leer)
                tabla[3 * i + k] = c[k];
            else
                c[k] = tabla[3 * i + k] & 0x3F;
        }
    }
}

void servicio_dac(estado_vga& v, registros& r) {
    switch (r.al()) {
        case 0x10: {
            uint8_t* c = v.dac[r.bx & 0xFF];
            // Red comes in DH, green in CH and blue in CL.
            c[0] = (r.dx >> 8) & 0x3F, c[1] = (r.cx >> 8) & 0x3F, c[2] = r.cx & 0x3F;
            break;
        }
        case 0x12: copia_dac(v, r, false); break;
        case 0x15: {
            const uint8_t* c = v.dac[r.bx & 0xFF];
            // Red goes back in DH and DL keeps the caller's value; CX carries green and blue.
            r.dx = uint16_t((c[0] << 8) | (r.dx & 0xFF));
            r.cx = uint16_t((c[1] << 8) | c[2]);
            break;
        }
        case 0x17: copia_dac(v, r, true); break;
        case 0x1B:  // sum to grey with the BIOS's weights, 30 %, 59 % and 11 %
            for (unsigned i = 0; i < r.cx; ++i) {
                uint8_t* c = v.dac[(r.bx + i) & 0xFF];
                // The weights add up to 256, so the shift divides by their sum and the 128 rounds
                // to nearest. White (63, 63, 63) stays 63; pure red (63, 0, 0) gives 4979 >> 8 =
                // 19.
                uint8_t gris = uint8_t((77 * c[0] + 151 * c[1] + 28 * c[2] + 128) >> 8);
                c[0] = c[1] = c[2] = gris;
            }
            break;
        default: break;
    }
}

// The page is recorded both in the VGA state and in the BIOS data area, and the two must agree:
// pagina_activa and teletipo read the second, so text would land on another page if it were left
// behind.
void selecciona_pagina(estado_vga& v, uint8_t pagina) {
    if (v.modo == 0x13 || pagina > 7) return;  // mode 19 has a single page
    v.pagina = pagina;
    uint16_t inicio = uint16_t(pagina * 4096);
    pon_bda(bda::pagina, pagina);
    pon_palabra_bda(bda::inicio_pagina, inicio);
}

// Scrolls the whole screen up one line and blanks the new bottom line.
void sube_pantalla(const estado_vga& v) {
    maquina& m = la_maquina();
    if (v.modo == 0x13) {
        uint8_t* fb = &m.memoria[mapa::video];
        // A text line is 8 rows of 320 pixels here. Source and destination overlap, hence memmove.
        std::memmove(fb, fb + 8 * 320, 192 * 320);
        std::memset(fb + 192 * 320, 0, 8 * 320);
        return;
    }
    uint8_t* texto = pagina_activa();
    std::memmove(texto, texto + 160, 24 * 160);
    for (int i = 0; i < 80; ++i) texto[24 * 160 + 2 * i] = ' ', texto[24 * 160 + 2 * i + 1] = 7;
}

// In mode 0x13 the whole 8x8 cell is painted, with colour 0 where the glyph has no bit. In text
// modes just the character byte is stored: the cell keeps its attribute and the colour is ignored.
void dibuja_caracter(const estado_vga& v, uint8_t c, uint8_t col, uint8_t fila, uint8_t color) {
    maquina& m = la_maquina();
    if (v.modo == 0x13) {
        for (int y = 0; y < 8; ++y) {
            uint8_t bits = fuente_8x8[c][y];
            uint8_t* p = &m.memoria[mapa::video + size_t((fila * 8 + y) * 320 + col * 8)];
            for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? color : 0;
        }
    } else {
        pagina_activa()[2 * (fila * 80 + col)] = c;
    }
}

// Takes the cursor of the active page from the BIOS data area, handles one character and stores
// the cursor again. Control codes move the cursor without drawing.
void teletipo(const estado_vga& v, uint8_t c, uint8_t color) {
    uint8_t columnas = v.modo == 0x13 ? 40 : 80;
    uint8_t* cur = posicion_cursor(lee_bda(bda::pagina));
    uint8_t col = cur[0], fila = cur[1];
    switch (c) {
        case 7: break;  // the bell: the speaker is not involved here
        case 8:
            // Backspace stops at column 0 and erases nothing.
            if (col) --col;
            break;
        case 10: ++fila; break;
        case 13: col = 0; break;
        default:
            dibuja_caracter(v, c, col, fila, color);
            if (++col >= columnas) col = 0, ++fila;
            break;
    }
    // Both a line feed and a wrap on row 24 arrive here as row 25; the screen moves up and the
    // cursor stays on the last row.
    if (fila > 24) {
        sube_pantalla(v);
        fila = 24;
    }
    cur[0] = col, cur[1] = fila;
}

}  // namespace

// DOS's console sends each character through the teletype service in colour 7.
void bios_escribe_caracter(const estado_vga& v, uint8_t c) {
    // This path does not pass through bios_video, so it has to make the same call itself.
    vga_toca();
    teletipo(v, c, 7);
}

void bios_video(estado_vga& v, registros& r) {
    vga_toca();  // most services change what is shown
    switch (r.ah()) {
        case 0x00: v.fija_modo(r.al()); break;
        case 0x01:
            pon_bda(bda::inicio_cursor, uint8_t(r.cx >> 8));
            pon_bda(bda::fin_cursor, uint8_t(r.cx));
            break;
        case 0x02: {
            uint8_t* cur = posicion_cursor(r.bh());
            // DL is the column and DH the row, the order in which teletipo reads them back.
            cur[0] = uint8_t(r.dx & 0xFF), cur[1] = uint8_t(r.dx >> 8);
            break;
        }
        case 0x03: {
            const uint8_t* cur = posicion_cursor(r.bh());
            r.dx = uint16_t((cur[1] << 8) | cur[0]);
            r.cx = uint16_t((lee_bda(bda::inicio_cursor) << 8) | lee_bda(bda::fin_cursor));
            break;
        }
        case 0x05: selecciona_pagina(v, r.al()); break;
        case 0x0E: teletipo(v, r.al(), r.bl()); break;
        case 0x0F:
            r.ax = uint16_t((lee_bda(bda::columnas) << 8) | lee_bda(bda::modo_video));
            r.bx = uint16_t((lee_bda(bda::pagina) << 8) | (r.bx & 0xFF));
            break;
        case 0x10: servicio_dac(v, r); break;
        default: break;
    }
}

}  // namespace pc
