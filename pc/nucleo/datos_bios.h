// The BIOS data area at 0040:0000: where each datum that the BIOS keeps there lies, and the
// one way to read and write them.
#pragma once

#include <cstdint>

namespace pc {

namespace bda {
constexpr uint16_t equipo = 0x10;        // word: installed equipment, initial video mode
constexpr uint16_t memoria_kb = 0x13;    // word: conventional memory in KB
constexpr uint16_t estado_mayus = 0x17;  // shift flags
constexpr uint16_t cabeza = 0x1A;        // word: the key buffer's next key to read
constexpr uint16_t cola = 0x1C;          // word: where the next key goes
constexpr uint16_t buffer = 0x1E;        // the key buffer, up to 0x3E
constexpr uint16_t fin_buffer = 0x3E;
constexpr uint16_t modo_video = 0x49;
constexpr uint16_t columnas = 0x4A;       // word
constexpr uint16_t tamano_pagina = 0x4C;  // word, in bytes
constexpr uint16_t inicio_pagina = 0x4E;  // word: offset of the page shown
constexpr uint16_t cursores = 0x50;       // column and row of the cursor of each of 8 pages
constexpr uint16_t fin_cursor = 0x60;     // the cursor's last scan line
constexpr uint16_t inicio_cursor = 0x61;  // its first; bit 5 hides it
constexpr uint16_t pagina = 0x62;         // the page shown
constexpr uint16_t inicio_teclas = 0x80;  // word: the key buffer's start, as an offset
constexpr uint16_t final_teclas = 0x82;   // word: its end
constexpr uint16_t ultima_fila = 0x84;    // rows on screen less one
constexpr uint16_t alto_caracter = 0x85;  // word: scan lines a character
constexpr uint16_t estado_e0 = 0x96;      // bit 1: the keyboard's last byte was 0xE0
// The part that decides what the text screen shows: its writes change the picture.
constexpr uint16_t inicio_video = modo_video, fin_video = pagina + 1;
}  // namespace bda

uint8_t* datos_bios();  // 0040:0000 in the machine's memory
inline uint8_t lee_bda(uint16_t desplazamiento) { return datos_bios()[desplazamiento]; }
inline void pon_bda(uint16_t desplazamiento, uint8_t v) { datos_bios()[desplazamiento] = v; }
inline uint16_t lee_palabra_bda(uint16_t desplazamiento) {
    const uint8_t* p = datos_bios() + desplazamiento;
    return uint16_t(p[0] | (p[1] << 8));
}
inline void pon_palabra_bda(uint16_t desplazamiento, uint16_t v) {
    uint8_t* p = datos_bios() + desplazamiento;
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}

}  // namespace pc
