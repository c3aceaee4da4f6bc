/*
 * Draws pixel art in memory and writes it to disk. A canvas holds palette indices, and colour 0
 * doubles as empty: outlines, overlays and shadow masks take a zero pixel as nothing there. Filled
 * shapes give pinta_zona a function that picks a colour, or -1, over a box clipped to the canvas;
 * shaded ones turn a light level into a step of a ramp through a fixed 4 x 4 dither. Shadow links
 * must be set before proyecta_sombra reads them. Text becomes a mask of 1s first and is coloured
 * afterwards. Both picture writers end in guarda_fichero, which reports a failure.
 */
#include "datos_lienzo.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "herramientas/pcx_estandar.h"
#include "pc/fichero_entero.h"
#include "pc/png.h"

namespace datos {

paleta::paleta() {
    // A colour starts as its own shadow, so one that enlaza_sombras has not linked stays as it is
    // under a cast shadow.
    for (size_t i = 0; i < 256; ++i) sombra[i] = uint8_t(i);
}

// The last index, primero + colores.size() - 1, must not pass 255: the palette is not
// bounds-checked and the ramp keeps its indices in a byte.
rampa pon_rampa(paleta& p, int primero, const std::vector<color>& colores) {
    rampa r;
    for (size_t i = 0; i < colores.size(); ++i) {
        size_t e = size_t(primero) + i;
        p.c[e] = colores[i];
        r.push_back(uint8_t(e));
    }
    return r;
}

void enlaza_sombras(paleta& p, const rampa& r, int pasos) {
    // The steps stop at the ramp's darkest entry. With the ramp {10, 11, 12, 13} and two steps, 13
    // falls to 11, while 11 and 10 both end at 10.
    for (size_t i = 0; i < r.size(); ++i) p.sombra[r[i]] = r[size_t(std::max(0, int(i) - pasos))];
}

// `usadas` must hold 256 flags. Entry 0 is left out and keeps its colour, since it stands for
// empty pixels.
void completa_paleta(paleta& p, const std::vector<bool>& usadas) {
    for (size_t i = 1; i < 256; ++i)
        if (!usadas[i]) {
            // Dividing by 4 brings the index into the 0-63 range of a component: entry 200 becomes
            // grey 50 and 255 becomes 63.
            int v = int(i / 4);
            p.c[i] = {v, v, v};
        }
}

namespace {

// The thresholds 0 to 15, once each, laid out so that consecutive ones fall far apart and the
// raised pixels spread evenly instead of clumping.
const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

// The half keeps both ends exact: f = 0 raises no pixel and f = 1 raises all 16, as 16 > 15.5. At
// f = 0.5 the thresholds 0 to 7 pass, which is half of the tile.
bool sube_tramado(double f, int x, int y) { return f * 16 > bayer[y & 3][x & 3] + 0.5; }

// The ramp must have at least one colour. With five colours and t = 0.6 the level is 2.4: step 2
// is the base, and the 0.4 left over lifts 6 pixels of every 16 to step 3.
uint8_t elige_tono(const rampa& r, double t, int x, int y) {
    double v = std::clamp(t, 0.0, 1.0) * double(r.size() - 1);
    int base = int(v);
    if (base < int(r.size()) - 1 && sube_tramado(v - base, x, y)) ++base;
    return r[size_t(base)];
}

uint8_t elige_tono_escalonado(const rampa& r, double t, int x, int y, double dureza) {
    double v = std::clamp(t, 0.0, 1.0) * double(r.size() - 1);
    int base = int(v);
    // Stretches the fraction around its middle, so that less of each step is dithered. With a
    // hardness of 3, fractions up to 1/3 become 0 and those from 2/3 become 1, while 0.4 becomes
    // 0.2; a hardness of 1 gives the same result as elige_tono.
    double f = std::clamp((v - base - 0.5) * dureza + 0.5, 0.0, 1.0);
    if (base < int(r.size()) - 1 && sube_tramado(f, x, y)) ++base;
    return r[size_t(base)];
}

// The cosine of the angle between the surface normal and the light, with faces turned away held at
// 0. The normal should have length 1 for the result to stay within 0-1; the light's own length is
// divided out here.
double ilumina(double nx, double ny, double nz) {
    luz l;
    double m = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    return std::max(0.0, (nx * l.x + ny * l.y + nz * l.z) / m);
}

void rellena_rectangulo(lienzo& l, int x, int y, int an, int al, uint8_t c) {
    // pinta_zona includes both corners, hence the -1. A width or height of zero gives an empty box
    // and paints nothing.
    pinta_zona(l, x, y, x + an - 1, y + al - 1, [&](int, int) { return c; });
}

// Bresenham's line, with both ends drawn; equal ends give one pixel. Points outside the canvas are
// dropped by pon, but the loop still walks through them.
void dibuja_linea(lienzo& l, int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    // `dy` is kept negative so that one error term serves both axes and slopes in any direction.
    // From (0, 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and
    // (3, 1).
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, e = dx + dy;
    for (;;) {
        l.pon(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * e;
        if (e2 >= dy) e += dy, x0 += sx;
        if (e2 <= dx) e += dx, y0 += sy;
    }
}

void rellena_elipse(lienzo& l, double cx, double cy, double rx, double ry, uint8_t c) {
    // The box is a pixel wider on each side because int() cuts towards zero; the test inside
    // decides the real edge.
    pinta_zona(l, int(cx - rx - 1), int(cy - ry - 1), int(cx + rx + 1), int(cy + ry + 1),
               [&](int x, int y) {
                   // Measured from the pixel's centre, so a centre of 8 and a radius of 8 cover
                   // columns 0 to 15 evenly. The radii must not be zero.
                   double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                   return u * u + v * v <= 1.0 ? int(c) : -1;
               });
}

void sombrea_cupula(lienzo& l, double cx, double cy, double rx, double ry, const rampa& r,
                    double minimo, double maximo) {
    pinta_zona(l, int(cx - rx - 1), int(cy - ry - 1), int(cx + rx + 1), int(cy + ry + 1),
               [&](int x, int y) {
                   double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry, d = u * u + v * v;
                   // Leaving before the square root keeps its argument from going negative.
                   if (d > 1.0) return -1;
                   // On a unit sphere, (u, v) and the height above them are the surface normal
                   // itself, already of length 1. The side away from the light gets 0, and so the
                   // level `minimo`.
                   double t = ilumina(u, v, std::sqrt(1.0 - d));
                   return int(elige_tono(r, minimo + (maximo - minimo) * t, x, y));
               });
}

// Counts the edges that a ray to the right of the point crosses: an odd count is inside. Where the
// outline overlaps itself, an even count leaves a hole. An empty polygon contains nothing.
bool dentro_poligono(const std::vector<punto>& p, double x, double y) {
    bool dentro = false;
    // `j` trails `i` by one and starts at the last point, which closes the outline. Comparing both
    // ends with the same > counts a shared vertex once and skips level edges, so the division
    // below never has a zero divisor.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            dentro = !dentro;
    return dentro;
}

void rellena_poligono(lienzo& l, const std::vector<punto>& p, uint8_t c) {
    // The limits start inside out, so a polygon without points leaves an empty box and nothing is
    // drawn.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const punto& q : p)
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x),
        y1 = std::max(y1, q.y);
    pinta_zona(l, int(x0) - 1, int(y0) - 1, int(x1) + 1, int(y1) + 1,
               [&](int x, int y) { return dentro_poligono(p, x + 0.5, y + 0.5) ? int(c) : -1; });
}

// Cast the shadow before drawing the object over it, or the object's own pixels are darkened too.
// Overlapping shadows from separate calls add up, as each call follows the links once more.
void proyecta_sombra(lienzo& l, const lienzo& mascara, int x, int y, const paleta& p) {
    for (int j = 0; j < mascara.alto; ++j)
        for (int i = 0; i < mascara.ancho; ++i)
            if (mascara.lee(i, j) && l.esta_dentro(x + i, y + j))
                l.pon(x + i, y + j, p.sombra[l.lee(x + i, y + j)]);
}

void perfila(lienzo& l, uint8_t c, bool diagonales) {
    // Neighbours are read from a copy; reading the canvas being drawn would make the fresh outline
    // count as shape and spread across it.
    lienzo o = l;
    for (int y = 0; y < l.alto; ++y)
        for (int x = 0; x < l.ancho; ++x) {
            // Only empty pixels take the line, so the shape keeps its size. Where it touches the
            // canvas edge there is no room for an outline.
            if (o.lee(x, y)) continue;
            bool junto = o.lee(x - 1, y) || o.lee(x + 1, y) || o.lee(x, y - 1) || o.lee(x, y + 1);
            if (diagonales)
                junto = junto || o.lee(x - 1, y - 1) || o.lee(x + 1, y - 1) ||
                        o.lee(x - 1, y + 1) || o.lee(x + 1, y + 1);
            if (junto) l.pon(x, y, c);
        }
}

void superpone(lienzo& d, const lienzo& o, int x, int y) {
    for (int j = 0; j < o.alto; ++j)
        for (int i = 0; i < o.ancho; ++i)
            if (uint8_t c = o.lee(i, j)) d.pon(x + i, y + j, c);
}

// The result has the size asked for even when the area passes the source's edge: lee returns 0
// there, which leaves those pixels empty.
lienzo recorta(const lienzo& l, int x, int y, int an, int al) {
    lienzo r(an, al);
    for (int j = 0; j < al; ++j)
        for (int i = 0; i < an; ++i) r.pon(i, j, l.lee(x + i, y + j));
    return r;
}

lienzo gira_180(const lienzo& l) {
    lienzo r(l.ancho, l.alto);
    // Both coordinates are mirrored, so the first pixel comes from the last; a half turn keeps the
    // size.
    for (int j = 0; j < l.alto; ++j)
        for (int i = 0; i < l.ancho; ++i) r.pon(i, j, l.lee(l.ancho - 1 - i, l.alto - 1 - j));
    return r;
}

lienzo voltea_vertical(const lienzo& l) {
    lienzo r(l.ancho, l.alto);
    for (int j = 0; j < l.alto; ++j)
        for (int i = 0; i < l.ancho; ++i) r.pon(i, j, l.lee(i, l.alto - 1 - j));
    return r;
}

lienzo amplia_suave(const lienzo& l) {
    lienzo r(l.ancho * 2, l.alto * 2);
    for (int y = 0; y < l.alto; ++y)
        for (int x = 0; x < l.ancho; ++x) {
            uint8_t p = l.lee(x, y), a = l.lee(x, y - 1), b = l.lee(x + 1, y), c = l.lee(x - 1, y),
                    d = l.lee(x, y + 1);
            uint8_t e0 = p, e1 = p, e2 = p, e3 = p;
            // Each quarter takes the colour of the two neighbours that meet at its corner when
            // they agree. This condition leaves flat areas and straight lines square. An empty
            // pixel with 1s above and to the left, and 0s to the right and below, gets its top
            // left quarter filled, which softens the step.
            if (b != c && a != d) {
                if (c == a) e0 = a;
                if (a == b) e1 = b;
                if (c == d) e2 = c;
                if (d == b) e3 = d;
            }
            r.pon(2 * x, 2 * y, e0);
            r.pon(2 * x + 1, 2 * y, e1);
            r.pon(2 * x, 2 * y + 1, e2);
            r.pon(2 * x + 1, 2 * y + 1, e3);
        }
    return r;
}

namespace {

using glifo = std::array<const char*, 7>;

// The table is built on the first call and shared from then on. Each glyph is seven rows of five
// characters, and enmascara_texto inks only the '#' ones, so a new glyph must keep that shape.
const std::map<char32_t, glifo>& carga_fuente() {
    static const std::map<char32_t, glifo> f = {
        {U'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {U'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {U'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {U'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {U'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {U'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {U'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {U'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {U'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {U'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
        {U'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {U'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {U'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {U'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {U'Ñ', {".##.#", "#..#.", "#...#", "##..#", "#.#.#", "#..##", "#...#"}},
        {U'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {U'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {U'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {U'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {U'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {U'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {U'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {U'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {U'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {U'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {U'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {U'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {U'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {U'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {U'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {U'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {U'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {U'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {U'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
        {U'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {U'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {U'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
        {U'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {U'¡', {"..#..", ".....", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {U'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {U'¿', {"..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}},
        {U'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
        {U',', {".....", ".....", ".....", ".....", ".....", "..#..", ".#..."}},
        {U':', {".....", ".....", "..#..", ".....", ".....", "..#..", "....."}},
        {U'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
        {U' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    };
    return f;
}

// Expects well-formed UTF-8 and does not validate it; a sequence cut short by the end of the
// string yields the bits read so far.
std::u32string decodifica(const std::string& s) {
    std::u32string r;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and the shifted mask strips its marker bits. For Ñ,
        // bytes C3 91, the length is 2, C3 leaves 3, and 3 * 64 + 0x11 is 0xD1, the key in the
        // font.
        size_t largo = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t u = largo == 1 ? b : char32_t(b & (0x7F >> largo));
        for (size_t k = 1; k < largo && i + k < s.size(); ++k) u = (u << 6) | (s[i + k] & 0x3F);
        r.push_back(u);
        i += largo;
    }
    return r;
}

}  // namespace

// Counts characters rather than bytes, and takes off the gap after the last one: four letters
// measure 23 pixels. An empty string gives -1.
int mide_texto(const std::string& s) { return int(decodifica(s).size()) * 6 - 1; }

// The text needs at least one character, or the final crop would have a negative width.
lienzo enmascara_texto(const std::string& s, int pasadas) {
    std::u32string t = decodifica(s);
    // A blank border so that smoothing sees the edges.
    lienzo m(int(t.size()) * 6 + 1, 9);
    for (size_t k = 0; k < t.size(); ++k) {
        auto it = carga_fuente().find(t[k]);
        // A character missing from the font, such as a small letter, still takes up its 6 pixels
        // as a blank.
        if (it == carga_fuente().end()) continue;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (it->second[size_t(y)][x] == '#') m.pon(1 + int(k) * 6 + x, 1 + y, 1);
    }
    for (int i = 0; i < pasadas; ++i) m = amplia_suave(m);
    // The one-pixel border doubles with each pass as the letters do. Two letters start as 13 x 9;
    // one pass makes 26 x 18, and cropping 2 from each side leaves 22 x 14, exactly twice 11 x 7.
    int borde = 1 << pasadas;
    return recorta(m, borde, borde, m.ancho - 2 * borde, m.alto - 2 * borde);
}

void escribe_texto(lienzo& l, const std::string& s, int x, int y, uint8_t c, int sombra) {
    lienzo m = enmascara_texto(s);
    for (int j = 0; j < m.alto; ++j)
        for (int i = 0; i < m.ancho; ++i)
            if (m.lee(i, j)) {
                if (sombra >= 0) {
                    // The shadow falls down and to the right, and the two lines below fill the
                    // pixels beside and under the stroke so that it stays joined to the letter. It
                    // reaches one pixel past the width that mide_texto gives.
                    l.pon(x + i + 1, y + j + 1, uint8_t(sombra));
                    if (!m.lee(i + 1, j)) l.pon(x + i + 1, y + j, uint8_t(sombra));
                    if (!m.lee(i, j + 1)) l.pon(x + i, y + j + 1, uint8_t(sombra));
                }
            }
    // The letters go on in a second pass, once the whole shadow is down; in a single pass the
    // shadow of one pixel could cover a stroke already drawn.
    for (int j = 0; j < m.alto; ++j)
        for (int i = 0; i < m.ancho; ++i)
            if (m.lee(i, j)) l.pon(x + i, y + j, c);
}

// A hash of three numbers that relies on unsigned arithmetic wrapping at 32 bits. The added
// constants let a zero `b` or `c` still stir the result. Changing a constant changes the noise of
// calcula_ruido, and with it what is drawn from it.
uint32_t mezcla(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double calcula_ruido(double x, double y, int celda, int periodo, uint32_t semilla) {
    double u = x / celda, v = y / celda;
    // floor, not a plain cast, so that negative coordinates fall in the cell to their left and the
    // fractions stay within 0-1.
    int i = int(std::floor(u)), j = int(std::floor(v));
    double fu = u - i, fv = v - j;
    // The number of lattice rows before the pattern repeats: a period of 200 with cells of 8 gives
    // 25. A period shorter than a cell gives 0, which means no repeat.
    int filas = periodo > 0 ? periodo / celda : 0;
    auto toma_nodo = [&](int a, int b) {
        // The remainder of a negative number is negative in C++, so a period is added and the
        // remainder taken again: with 25 rows, row -1 becomes 24.
        if (filas) b = ((b % filas) + filas) % filas;
        // The top 24 bits over 2^24 give a value from 0 up to, but not reaching, 1.
        return (mezcla(uint32_t(a), uint32_t(b), semilla) >> 8) / double(1 << 24);
    };
    // Smoothstep weights, flat at both ends, so that no crease shows where cells meet. With cells
    // of 8, x = 20 lies at 2.5, and its weight of 0.5 blends nodes 2 and 3 equally.
    double su = fu * fu * (3 - 2 * fu), sv = fv * fv * (3 - 2 * fv);
    double a = toma_nodo(i, j) + (toma_nodo(i + 1, j) - toma_nodo(i, j)) * su;
    double b = toma_nodo(i, j + 1) + (toma_nodo(i + 1, j + 1) - toma_nodo(i, j + 1)) * su;
    return a + (b - a) * sv;
}

bool guarda_fichero(const std::string& ruta, std::string_view bytes) {
    std::string error;
    if (pc::escribe_fichero(ruta, bytes, error)) return true;
    std::fprintf(stderr, "genera_datos: %s\n", error.c_str());
    return false;
}

namespace {

bool guarda(const std::string& ruta, const std::vector<uint8_t>& d) {
    // The view borrows the vector's bytes without copying them; `d` outlives the call, so they
    // stay valid throughout.
    return guarda_fichero(ruta,
                          std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

}  // namespace

bool escribe_pcx(const std::string& ruta, const lienzo& l, const paleta& p) {
    // codifica_pcx is handed bare pixels with no size, so the size is checked here. This refusal
    // prints no message, unlike a failed write.
    if (l.ancho != 320 || l.alto != 200) return false;
    // Each 6-bit component as the captures write it, which the game reads back as it was.
    uint8_t colores[256][3];
    for (int i = 0; i < 256; ++i) {
        const color& c = p.c[size_t(i)];
        colores[i][0] = pc::componente_8bits(uint8_t(c.r));
        colores[i][1] = pc::componente_8bits(uint8_t(c.g));
        colores[i][2] = pc::componente_8bits(uint8_t(c.b));
    }
    return guarda(ruta, herramientas::codifica_pcx(l.px.data(), colores));
}

bool escribe_dgd(const std::string& ruta, const lienzo& l) {
    // The file is one byte of width, one of height, then the pixels row by row. Each side must
    // therefore be at most 255: a width of 256 would be stored as 0.
    std::vector<uint8_t> d = {uint8_t(l.ancho), uint8_t(l.alto)};
    d.insert(d.end(), l.px.begin(), l.px.end());
    return guarda(ruta, d);
}

}  // namespace datos
