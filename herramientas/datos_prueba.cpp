// The sprite test: a sunny back garden with washing on the line, one peg pair empty, and the
// runaway: a pair of underpants that flies over the picture.
#include <algorithm>
#include <cmath>

#include "datos_generadores.h"
#include "datos_lienzo.h"

namespace datos {
namespace {

// Draws the garden picture, the flying sprite and a program icon from geometry and seeded noise,
// then writes the first two as files. Drawing works in palette indices: prepara_colores builds one
// palette and its ramps, and the drawing functions pick tones from them through a shared
// reference. dibuja_jardin paints from far to near, so a later call covers an earlier one and the
// order of its steps is part of the picture. genera_prueba saves the garden and the sprite, while
// dibuja_icono_prueba crops the same garden and lays the same sprite over it.
struct colores_prueba {
    paleta p;
    rampa cielo, nube, sol, hierba, madera, pared, teja, cristal, camisa, toalla, calcetin, blanco,
        corazon, goma, cuerda, flor;
    // Lies well past the ramps, which end at 84, so it has to be marked as used on its own.
    uint8_t perfil = 120;
};

// The static local is built on the first call and lives until the program ends, so the reference
// stays valid and the picture, sprite and icon agree on their indices.
const colores_prueba& prepara_colores() {
    static const colores_prueba colores = [] {
        colores_prueba k;
        paleta& p = k.p;
        // Each ramp starts where the one before ends: six sky tones from 16 fill 16 to 21, so the
        // clouds start at 22. Adding a tone moves the later starts and the bound of 85 below.
        k.cielo = pon_rampa(
            p, 16,
            {{13, 28, 50}, {17, 33, 54}, {22, 38, 57}, {28, 43, 60}, {35, 49, 62}, {43, 54, 63}});
        k.nube = pon_rampa(p, 22, {{36, 42, 54}, {45, 50, 59}, {54, 57, 62}, {62, 63, 63}});
        k.sol = pon_rampa(p, 26, {{60, 46, 18}, {63, 55, 30}, {63, 61, 46}, {63, 63, 58}});
        k.hierba = pon_rampa(
            p, 30,
            {{6, 16, 8}, {10, 23, 9}, {15, 30, 10}, {21, 37, 11}, {29, 44, 14}, {38, 50, 20}});
        k.madera = pon_rampa(
            p, 36,
            {{16, 9, 6}, {24, 14, 8}, {32, 20, 11}, {40, 27, 15}, {47, 35, 20}, {54, 44, 28}});
        k.pared = pon_rampa(p, 42,
                            {{34, 26, 18}, {42, 34, 23}, {50, 42, 29}, {56, 49, 35}, {61, 56, 43}});
        k.teja =
            pon_rampa(p, 47, {{22, 7, 5}, {33, 11, 6}, {44, 17, 8}, {52, 25, 12}, {58, 35, 20}});
        k.cristal = pon_rampa(p, 52, {{8, 14, 24}, {14, 24, 36}, {26, 38, 48}, {46, 56, 62}});
        k.camisa = pon_rampa(p, 56, {{24, 4, 8}, {38, 7, 10}, {50, 14, 14}, {59, 28, 24}});
        k.toalla = pon_rampa(p, 60, {{38, 24, 4}, {50, 36, 6}, {58, 48, 14}, {62, 58, 32}});
        k.calcetin = pon_rampa(p, 64, {{6, 18, 20}, {10, 30, 30}, {18, 42, 40}, {34, 54, 50}});
        k.blanco = pon_rampa(
            p, 68, {{28, 30, 40}, {38, 40, 48}, {48, 50, 56}, {56, 57, 61}, {63, 63, 63}});
        k.corazon = pon_rampa(p, 73, {{36, 4, 10}, {52, 10, 16}, {62, 30, 34}});
        k.goma = pon_rampa(p, 76, {{6, 10, 30}, {12, 20, 44}, {24, 34, 56}});
        k.cuerda = pon_rampa(p, 79, {{30, 30, 30}, {48, 47, 44}});
        k.flor = pon_rampa(p, 81, {{60, 20, 30}, {62, 52, 12}, {62, 62, 60}, {36, 30, 60}});
        p.c[k.perfil] = {5, 4, 8};
        // Marks entry 0, the ramps' 16 to 84 and the outline; 1 to 15 and the rest stay unmarked
        // for completa_paleta.
        std::vector<bool> usadas(256, false);
        for (size_t i = 0; i < 85; ++i) usadas[i] = i == 0 || i >= 16;
        usadas[k.perfil] = true;
        completa_paleta(p, usadas);
        return k;
    }();
    return colores;
}

// The washing line's sag, from the pole to the hook on the wall.
constexpr double poste_x = 22, poste_y = 58, gancho_x = 214, gancho_y = 66, comba = 20;
// A straight line between the two ends plus a parabola that is zero at both and deepest halfway.
// At x = 118, f is 0.5, the straight part gives 62 and the sag adds its full 20: 82, where larger
// y is lower.
double calcula_cuerda(double x) {
    double f = (x - poste_x) / (gancho_x - poste_x);
    return poste_y + (gancho_y - poste_y) * f + comba * 4 * f * (1 - f);
}

void dibuja_nubes(lienzo& l, const colores_prueba& k, double cx, double cy, double ancho,
                  uint32_t semilla) {
    azar a(semilla);
    struct bola {
        double x, y, r;
    };
    std::vector<bola> b;
    for (int i = 0; i < 9; ++i) {
        // Runs from -1 through 0 at the fifth disc to 1, so 1 - u * u makes the middle discs the
        // highest and largest and the end ones the smallest.
        double u = (i / 8.0) * 2 - 1;
        // Braced initialisers run left to right, so the height takes its random number before the
        // radius; swapping them changes the clouds.
        b.push_back({cx + u * ancho * 0.5, cy - (1 - u * u) * 6 + a.saca_real() * 3,
                     6 + (1 - u * u) * 7 + a.saca_real() * 3});
    }
    pinta_zona(l, int(cx - ancho), int(cy - 30), int(cx + ancho), int(cy + 14), [&](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        // The search doesn't stop at the first hit: where discs overlap, the last one, further to
        // the right, gives the shading.
        const bola* q = nullptr;
        for (const bola& o : b)
            if ((px - o.x) * (px - o.x) + (py - o.y) * (py - o.y) <= o.r * o.r) q = &o;
        // Flat bottoms, as fair-weather clouds have.
        if (!q || py > cy + 6) return -1;
        // Treats the disc as a ball seen from the front: u and v are the place on it and the root
        // is its depth. The max keeps rounding at the rim from putting a negative number under the
        // root.
        double u = (px - q->x) / q->r, v = (py - q->y) / q->r;
        double t = ilumina(u, v, std::sqrt(std::max(0.0, 1 - u * u - v * v))) * 1.2;
        if (py > cy + 3) t -= 0.3;
        return int(elige_tono_escalonado(k.nube, t, x, y, 2.0));
    });
}

// Cloth hanging from the line: vertical folds, lit from the left, a dark outline.
void dibuja_prenda(lienzo& l, const colores_prueba& k, const std::vector<punto>& forma,
                   const rampa& r, double x0, int rayas) {
    // The garment gets a canvas of its own so that perfila traces the cloth alone and not the
    // scenery; only then is it laid over the picture.
    lienzo p(l.ancho, l.alto);
    // The top row also starts the stripe count. With rayas at 9, rows 10, 18, 19, 27 and 28 below
    // it darken, and so on; the top stays plain. A rayas of 0 means no stripes and also keeps the
    // modulo from dividing by zero.
    double y0 = 1e9, y1 = -1e9;
    for (const punto& q : forma) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    pinta_zona(p, 0, 0, l.ancho - 1, l.alto - 1, [&](int x, int y) {
        if (!dentro_poligono(forma, x + 0.5, y + 0.5)) return -1;
        // Folds repeat about each 9 pixels, counted from x0 so that they move with the garment,
        // and the cloth darkens by 0.15 from top to bottom. Before stripes, t stays between 0.27
        // and 0.82.
        double t = 0.62 + 0.2 * std::sin((x - x0) * 0.7 + 0.8) - 0.15 * (y - y0) / (y1 - y0);
        // Stripes across, for towels and socks.
        if (rayas && (y - int(y0)) % rayas < 2 && (y - int(y0)) > rayas) t -= 0.45;
        return int(elige_tono_escalonado(r, t, x, y, 2.0));
    });
    perfila(p, k.perfil);
    superpone(l, p, 0, 0);
}

// x is the left of the two wooden columns; the outline takes one more on each side. The height
// comes from the same rounded curve as the drawn line, so the peg straddles it wherever it is put.
void dibuja_pinza(lienzo& l, const colores_prueba& k, int x) {
    int y = int(std::lround(calcula_cuerda(x + 0.5)));
    rellena_rectangulo(l, x, y - 3, 2, 6, k.madera[4]);
    l.pon(x, y - 3, k.madera[5]);
    l.pon(x + 1, y + 2, k.madera[2]);
    for (int j = -4; j <= 3; ++j) l.pon(x - 1, y + j, k.perfil), l.pon(x + 2, y + j, k.perfil);
    l.pon(x, y - 4, k.perfil), l.pon(x + 1, y - 4, k.perfil);
    l.pon(x, y + 3, k.perfil), l.pon(x + 1, y + 3, k.perfil);
}

lienzo dibuja_jardin(const colores_prueba& k) {
    lienzo l(320, 200);
    // The tone rises from 0.1 at the top by 1/130 a row, passing 1.0 at row 117, so the sky pales
    // towards the horizon.
    pinta_zona(l, 0, 0, 319, 199, [&](int x, int y) {
        return int(elige_tono_escalonado(k.cielo, 0.1 + y / 130.0, x, y, 1.5));
    });
    // The sun, with rings of glow.
    pinta_zona(l, 0, 0, 90, 80, [&](int x, int y) {
        double d = std::hypot(x + 0.5 - 40, y + 0.5 - 30);
        // The disc fades from 1.0 at its centre to 0.5 at radius 13. Outside it come a solid ring
        // and then a dithered one whose share falls from a half at radius 17 to nothing at 24.
        if (d < 13) return int(elige_tono_escalonado(k.sol, 1.0 - d / 26, x, y));
        if (d < 17) return int(k.sol[0]);
        if (d < 24 && sube_tramado((24 - d) / 14, x, y)) return int(k.cielo[5]);
        return -1;
    });
    dibuja_nubes(l, k, 120, 34, 60, 3);
    dibuja_nubes(l, k, 250, 18, 44, 4);
    dibuja_nubes(l, k, 40, 86, 34, 5);
    // Far hedge and trees behind the fence.
    pinta_zona(l, 0, 80, 319, 140, [&](int x, int y) {
        // Two rows of bumps, about 52 and 18 pixels wide, keep the top between rows 94 and 104.
        // The tone below changes with the sign of the wider sine, which flips where two big bumps
        // meet, so neighbouring bushes differ.
        double borde =
            104 - 6 * std::abs(std::sin(x * 0.06)) - 4 * std::abs(std::sin(x * 0.17 + 1));
        if (y < borde) return -1;
        double t = 0.55 - (y - borde) / 40 + (std::sin(x * 0.06) > 0 ? 0.1 : -0.05);
        return int(elige_tono_escalonado(k.hierba, t, x, y, 2.0));
    });
    // The lawn, mown in stripes.
    pinta_zona(l, 0, 148, 319, 199, [&](int x, int y) {
        // The integer division makes bands 24 pixels wide, and each row down moves them two pixels
        // left. On row 148 the lighter band starts at x = 24; twelve rows lower it starts at x =
        // 0.
        double franja = ((x + (y - 148) * 2) / 24) % 2 ? 0.12 : 0.0;
        double t = 0.45 + franja + (y - 148) / 200.0;
        // The speckles hang on the position alone, not on the order of painting: about one pixel
        // in 13 is lighter and one in 17 darker, and where both hold they cancel.
        uint32_t m = mezcla(uint32_t(x), uint32_t(y), 7);
        if (m % 13 == 0) t += 0.25;
        if (m % 17 == 0) t -= 0.25;
        return int(elige_tono_escalonado(k.hierba, t, x, y));
    });
    // The fence: pickets with pointed tops, lit on the left, on two rails.
    for (int x = 0; x < 220; x += 9) {
        // Boards are 7 pixels wide on a pitch of 9, leaving gaps of 2. The last, at x = 216, runs
        // past the fence's end, and the house wall painted later covers the excess.
        std::vector<punto> tabla = {
            {x + 1.0, 124}, {x + 4.5, 119}, {x + 8.0, 124}, {x + 8.0, 154}, {x + 1.0, 154}};
        pinta_zona(l, x, 118, x + 8, 154, [&](int px, int py) {
            if (!dentro_poligono(tabla, px + 0.5, py + 0.5)) return -1;
            double t = px - x < 3 ? 0.85 : px - x < 6 ? 0.65 : 0.4;
            if ((py * 7 + px * 3) % 19 == 0) t -= 0.25;  // grain
            return int(elige_tono(k.madera, t, px, py));
        });
    }
    // Painted after the pickets, so the rails cross in front of them; the fourth row of each is
    // its shadow.
    for (int y : {130, 146}) {
        rellena_rectangulo(l, 0, y, 220, 3, k.madera[1]);
        rellena_rectangulo(l, 0, y + 3, 220, 1, k.madera[0]);
    }
    // The house: a cream wall, a tiled eave, a window with curtains and a flower box.
    pinta_zona(l, 218, 30, 319, 168, [&](int x, int y) {
        double t = 0.7 - (x - 218) / 400.0;
        if (y < 40) t -= 0.4;               // under the eave
        if ((y - 30) % 10 == 0) t -= 0.12;  // courses of render
        return int(elige_tono_escalonado(k.pared, t, x, y));
    });
    pinta_zona(l, 210, 12, 319, 30, [&](int x, int y) {
        int fila = (y - 12) / 5, r = (y - 12) % 5;
        // Odd rows of tiles move by 5, half a tile, so the joints are staggered: at x = 210 in the
        // first row, at 215 in the second.
        int desfase = (fila % 2) * 5;
        if ((x + desfase) % 10 == 0) return int(k.teja[0]);
        double t = r == 0 ? 0.9 : r == 4 ? 0.2 : 0.6 - r * 0.08;
        return int(elige_tono_escalonado(k.teja, t, x, y));
    });
    // Covers the seam between tiles and wall, and starts 8 pixels left of the wall, as the tiles
    // do.
    rellena_rectangulo(l, 210, 30, 110, 2, k.perfil);
    // The window.
    rellena_rectangulo(l, 248, 58, 48, 50, k.blanco[2]);
    rellena_rectangulo(l, 248, 58, 48, 2, k.blanco[4]);
    rellena_rectangulo(l, 248, 58, 2, 50, k.blanco[4]);
    // The glass leaves 4 pixels of frame on each side. Adding the offsets of x and y gives a value
    // that is constant along a diagonal, which is what slants the two reflections.
    pinta_zona(l, 252, 62, 291, 103, [&](int x, int y) {
        if (x == 271 || x == 272 || y == 82) return int(k.blanco[3]);
        double reflejo = (x - 252) + (y - 62);
        if (reflejo > 10 && reflejo < 16) return int(k.cristal[3]);
        if (reflejo > 19 && reflejo < 21) return int(k.cristal[2]);
        return int(elige_tono(k.cristal, 0.4 - (y - 62) / 120.0, x, y));
    });
    for (int lado : {0, 1}) {  // curtains tied back
        // The two shapes mirror each other about x = 272, the middle of the window: an x of 264 on
        // the left answers to 280 on the right. Move one and the other has to follow.
        std::vector<punto> cortina =
            lado == 0 ? std::vector<punto>{{252, 62}, {264, 62}, {258, 84}, {256, 103}, {252, 103}}
                      : std::vector<punto>{{280, 62}, {292, 62}, {292, 103}, {288, 103}, {286, 84}};
        pinta_zona(l, 250, 60, 294, 105, [&](int x, int y) {
            if (!dentro_poligono(cortina, x + 0.5, y + 0.5)) return -1;
            return int(elige_tono_escalonado(k.camisa, 0.55 + 0.3 * std::sin(x * 1.3), x, y));
        });
    }
    for (int x = 247; x <= 296; ++x) l.pon(x, 57, k.perfil), l.pon(x, 108, k.perfil);
    for (int y = 57; y <= 108; ++y) l.pon(247, y, k.perfil), l.pon(296, y, k.perfil);
    // The flower box comes after the window's outline because its top row covers the outline's
    // bottom one, at row 108.
    rellena_rectangulo(l, 244, 108, 56, 8, k.madera[3]);
    rellena_rectangulo(l, 244, 108, 56, 1, k.madera[5]);
    rellena_rectangulo(l, 244, 115, 56, 1, k.madera[0]);
    for (int i = 0; i < 9; ++i) {
        int x = 248 + i * 6;
        uint8_t flor = k.flor[size_t(i % 4)];
        rellena_elipse(l, x + 2, 105, 2.5, 2.5, k.hierba[2]);
        l.pon(x + 1, 103, flor);
        l.pon(x + 2, 104, flor);
        l.pon(x + 1, 104, flor);
    }
    // The wall meets the lawn in a strip of shadow.
    rellena_rectangulo(l, 218, 166, 102, 2, k.pared[0]);
    // The pole, and the line sagging between it and the wall.
    pinta_zona(l, 18, 52, 25, 176, [&](int x, int) {
        return int(k.madera[x < 20 ? 5 : x < 23 ? 3 : 1]);
    });
    for (int x = 17; x <= 26; ++x) l.pon(x, 51, k.perfil);
    for (int y = 51; y <= 176; ++y) l.pon(17, y, k.perfil), l.pon(26, y, k.perfil);
    for (int x = 26; x <= int(gancho_x); ++x) {
        // The curve never gets steeper than about 0.46 rows a column, so neighbouring columns
        // differ by at most one row and the line has no gaps.
        int y = int(std::lround(calcula_cuerda(x + 0.5)));
        l.pon(x, y, k.cuerda[1]);
        l.pon(x, y + 1, k.cuerda[0]);
    }
    rellena_rectangulo(l, int(gancho_x), int(gancho_y) - 2, 5, 4, k.cuerda[0]);
    // The washing, pegged on.
    auto cuelga = [](double x) { return calcula_cuerda(x) - 1; };
    double cx = 58;
    // Each side hangs from the line's height at its own x, so the shirt tilts with the sag: its
    // left shoulder is near row 66 and its right one near row 74.
    std::vector<punto> camisa = {{cx - 14, cuelga(cx - 14)},      {cx + 14, cuelga(cx + 14)},
                                 {cx + 22, cuelga(cx + 22) + 8},  {cx + 17, cuelga(cx + 22) + 13},
                                 {cx + 13, cuelga(cx + 14) + 9},  {cx + 13, cuelga(cx + 14) + 36},
                                 {cx - 13, cuelga(cx - 14) + 36}, {cx - 13, cuelga(cx - 14) + 9},
                                 {cx - 17, cuelga(cx - 22) + 13}, {cx - 22, cuelga(cx - 22) + 8}};
    dibuja_prenda(l, k, camisa, k.camisa, cx - 14, 0);
    for (int i = 0; i < 4; ++i) l.pon(int(cx), int(cuelga(cx)) + 8 + i * 7, k.blanco[4]);
    // Pegs go on after the cloth, or the cloth would hide their lower halves.
    dibuja_pinza(l, k, int(cx) - 13);
    dibuja_pinza(l, k, int(cx) + 12);
    double tx = 104;
    std::vector<punto> toalla = {{tx - 13, cuelga(tx - 13)},
                                 {tx + 13, cuelga(tx + 13)},
                                 {tx + 13, cuelga(tx + 13) + 40},
                                 {tx - 13, cuelga(tx - 13) + 40}};
    dibuja_prenda(l, k, toalla, k.toalla, tx - 13, 9);
    dibuja_pinza(l, k, int(tx) - 12);
    dibuja_pinza(l, k, int(tx) + 11);
    for (double sx : {136.0, 150.0}) {
        std::vector<punto> calcetin = {{sx - 3, cuelga(sx - 3)},  {sx + 3, cuelga(sx + 3)},
                                       {sx + 3, cuelga(sx) + 15}, {sx + 8, cuelga(sx) + 18},
                                       {sx + 8, cuelga(sx) + 22}, {sx - 1, cuelga(sx) + 22},
                                       {sx - 3, cuelga(sx) + 18}};
        dibuja_prenda(l, k, calcetin, k.calcetin, sx - 3, 5);
        dibuja_pinza(l, k, int(sx) - 1);
    }
    // Two pegs and nothing between them: the runaway's place.
    dibuja_pinza(l, k, 172);
    dibuja_pinza(l, k, 192);
    // A washing basket on the lawn.
    pinta_zona(l, 60, 170, 110, 192, [&](int x, int yy) {
        // u runs from -1 to 1 across the basket and v from 0 at the rim to about 1 at the base.
        // The sides draw in with v, from 25 pixels of half width to about 21.
        double u = (x + 0.5 - 85) / 25, v = (yy + 0.5 - 170) / 22;
        if (std::abs(u) > 1 - v * 0.15) return -1;
        bool mimbre = ((x + (yy / 3) * 2) % 4 < 2) != ((yy / 3) % 2 == 0);
        double t = 0.7 - v * 0.4 - u * 0.2 + (mimbre ? 0.15 : -0.1);
        if (yy < 173) t = 0.95;
        return int(elige_tono_escalonado(k.toalla, t * 0.8, x, yy, 2.0));
    });
    rellena_elipse(l, 85, 171, 22, 3, k.blanco[3]);
    rellena_elipse(l, 80, 170, 10, 2.5, k.calcetin[2]);
    // Flowers along the fence's foot.
    azar a(8);
    // The x range ends short of the house wall at 218, so no flower lands on it. Coming last, the
    // flowers show in front of the pickets' feet.
    for (int i = 0; i < 40; ++i) {
        int x = a.saca_entre(0, 214), yy = a.saca_entre(152, 160);
        uint8_t flor = k.flor[size_t(i % 4)];
        l.pon(x, yy + 1, k.hierba[1]);
        l.pon(x, yy, flor);
        l.pon(x + 1, yy, flor);
        l.pon(x, yy - 1, flor);
    }
    return l;
}

// The underpants: white briefs with red hearts and a blue waistband.
lienzo dibuja_calzoncillo(const colores_prueba& k) {
    // The shape keeps at least one pixel clear of each edge, so the hem test below can look at
    // diagonal neighbours without leaving the canvas.
    lienzo c(34, 26);
    // The outline: a waistband, the hips, the leg holes bowing in towards the crotch.
    std::vector<punto> forma = {{1, 2}, {33, 2}, {33, 9}, {32, 12}};
    auto agrega_curva = [&](punto p0, punto p1, punto p2) {
        // Samples a quadratic curve in eight steps from i = 1: p0 must already be the last point
        // of forma. Halfway along the first leg hole, the weights 1/4, 1/2 and 1/4 give (25.25,
        // 15.5).
        for (int i = 1; i <= 8; ++i) {
            double t = i / 8.0, s = 1 - t;
            forma.push_back({s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x,
                             s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y});
        }
    };
    agrega_curva({32, 12}, {24, 13}, {21, 24});
    forma.push_back({13, 24});
    agrega_curva({13, 24}, {10, 13}, {2, 12});
    forma.push_back({1, 9});
    lienzo borde(34, 26);
    // A mask of ones, kept apart from the shaded canvas: it tells inside from outside and shows
    // where an edge lies just below a pixel.
    rellena_poligono(borde, forma, 1);
    pinta_zona(c, 0, 0, 33, 25, [&](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        if (!borde.lee(x, y)) return -1;
        if (py < 7) {  // the waistband, ribbed
            // Row 2 is the highlight, rows 3 to 5 the middle tone and row 6 the shadow; the ribs
            // darken each third column in rows 4 and 5 only.
            double t = py < 3.5 ? 0.95 : py > 6 ? 0.2 : 0.6;
            if (x % 3 == 0 && py > 3.5 && py < 6) t -= 0.35;
            return int(elige_tono(k.goma, t, x, y));
        }
        // Rounded like cloth over a body: lighter at the upper left.
        double u = (px - 17) / 17, v = (py - 10) / 15;
        double t = ilumina(u, v, std::sqrt(std::max(0.1, 1 - u * u * 0.8 - v * v * 0.8))) * 1.05;
        // The hems round the leg holes, and the seam down the front.
        bool dobladillo = !borde.lee(x + 1, y + 1) || !borde.lee(x - 1, y + 1);
        if (dobladillo && py > 10) t -= 0.35;
        if (std::abs(px - 17) < 0.6 && py > 8 && py < 18) t -= 0.3;
        return int(elige_tono_escalonado(k.blanco, t + 0.14, x, y, 2.0));
    });
    // Hearts.
    auto pinta_corazon = [&](int x0, int y0) {
        const char* f[] = {".#.#.", "#####", "#####", ".###.", "..#.."};
        // A heart pixel is set only where cloth is already painted, so a heart placed near the
        // edge is clipped. Its tones are one highlight at the upper left and two darker rows at
        // the bottom.
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                if (f[j][i] == '#' && c.lee(x0 + i, y0 + j))
                    c.pon(x0 + i, y0 + j, k.corazon[(i == 1 && j == 1) ? 2 : j > 2 ? 0 : 1]);
    };
    pinta_corazon(4, 8);
    pinta_corazon(23, 8);
    pinta_corazon(13, 13);
    perfila(c, k.perfil);
    return c;
}

}  // namespace

// The square is centred on (120, 40), so up to a side of 80 it lies wholly inside the garden. The
// sprite is centred in turn: a side of 64 puts it at (15, 19), while a side under 34 makes the
// horizontal offset negative.
arte_icono dibuja_icono_prueba(int lado) {
    const colores_prueba& k = prepara_colores();
    // The sky by the first cloud, the underpants flying across it.
    lienzo jardin = dibuja_jardin(k);
    arte_icono a{recorta(jardin, 120 - lado / 2, 40 - lado / 2, lado, lado), k.p, k.perfil};
    lienzo calzoncillo = dibuja_calzoncillo(k);
    superpone(a.l, calzoncillo, (lado - calzoncillo.ancho) / 2, (lado - calzoncillo.alto) / 2);
    return a;
}

// The sprite is written without a palette, so its indices mean the right colours only with the
// palette saved in the picture. It is attempted even if the picture failed, and the result is true
// only if both succeeded.
bool genera_prueba(const std::string& carpeta) {
    const colores_prueba& k = prepara_colores();
    bool bien = escribe_pcx(carpeta + "/brol2.pcx", dibuja_jardin(k), k.p);
    return escribe_dgd(carpeta + "/brol2.rub", dibuja_calzoncillo(k)) && bien;
}

}  // namespace datos
