// The CRT look: the picture as a VGA monitor of its day showed it. The VGA scans 400 lines
// whatever the mode (mode 19 draws each of its 200 rows twice), and between the lines the
// screen is darker; a shadow mask in triads of red, green and blue columns shades the rest.
// The picture keeps its average colour: what the dark line and the mask take away, the bright
// line and the mask's own column give back, and a colour too bright to be given more fills the
// dark line instead, as a bright beam blooms over the gap on a real tube. The GPU's shader and
// the pass here on the CPU work the same numbers.
#pragma once

#include <cstdint>

namespace pc {

// How the picture is shown: as it is, sharp, or through the CRT look.
enum class aspecto { nitido, crt };

constexpr int lineas_crt = 400;          // lines the monitor scans, top to bottom
constexpr double oscura_crt = 0.7;       // an odd line's brightness against the even one's
constexpr double mascara_crt = 0.15;     // a column's own colour +15 %, the other two -7.5 %
constexpr int columnas_mascara_crt = 3;  // one triad: a red, a green and a blue column

// Where the colours are in a 32-bit pixel: the shift of each component's byte. The top byte
// left over (alpha) is kept as it is.
struct canales {
    int rojo, verde, azul;
};
constexpr canales canales_argb{16, 8, 0};  // 0xAARRGGBB
constexpr canales canales_rgba{0, 8, 16};  // the bytes R, G, B, A in memory

// The even lines' share of destination row `y` of a picture `alto` rows tall: 1 for a row
// wholly on an even (bright) line, 0 wholly on an odd one, and in between for a row across
// both.
double parte_clara_crt(int y, int alto);

// One component (0 to 1) through the look: `propia` when the mask's column at that pixel is of
// this component's colour, `clara` the even lines' share of the row.
double componente_crt(double c, bool propia, double clara);

// The look over an `ancho` x `alto` picture already scaled to the window, whose rows are
// `paso` pixels apart: its top-left pixel is the top of the first line and the start of a triad.
void aplica_crt(uint32_t* pixeles, int paso, int ancho, int alto, canales orden = canales_argb);

}  // namespace pc
