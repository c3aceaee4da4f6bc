// The level: a river valley seen from above that scrolls down under a small ship, and the ship.
// The landscape is drawn as one strip in the order it shows on screen: its bottom 200 rows are
// the starting picture and the 800 above it the four that repeat, so every seam, the wrap from
// the fourth back to the first included, is continuous. Everything in the repeating part is a
// function of the height with period 800.
#include <algorithm>
#include <cmath>

#include "datos_generadores.h"
#include "datos_lienzo.h"

namespace datos {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int periodo = 800;
constexpr int alto_mundo = 1000;
// The beam's colours: its core and its glow.
constexpr uint8_t haz_centro = 70, haz_brillo = 130;

struct colores_nivel {
    paleta p;
    rampa hierba, follaje, agua, arena, tierra, trigo, piedra, madera, teja, pared, casco, rojo,
        cabina, llama, hormigon;
    uint8_t perfil = 101, aviso = 113;
    uint8_t flores[5] = {102, 103, 104, 105, 106};
};

const colores_nivel& prepara_colores() {
    static const colores_nivel colores = [] {
        colores_nivel k;
        paleta& p = k.p;
        std::vector<bool> usadas(256, false);
        auto marca = [&](const rampa& r) {
            for (uint8_t i : r) usadas[i] = true;
        };
        // Greens lean to blue in the dark and to yellow in the light.
        k.hierba = pon_rampa(p, 16,
                             {{5, 14, 10},
                              {8, 20, 11},
                              {12, 26, 12},
                              {17, 32, 13},
                              {22, 37, 14},
                              {28, 42, 16},
                              {35, 47, 20},
                              {44, 52, 27}});
        k.follaje = pon_rampa(p, 24,
                              {{3, 9, 10},
                               {5, 15, 12},
                               {8, 21, 13},
                               {12, 28, 14},
                               {18, 35, 14},
                               {26, 41, 15},
                               {36, 48, 18},
                               {47, 55, 27}});
        k.agua = pon_rampa(p, 32,
                           {{4, 9, 22},
                            {6, 14, 29},
                            {8, 20, 35},
                            {11, 27, 41},
                            {15, 34, 46},
                            {22, 42, 51},
                            {34, 51, 57},
                            {52, 61, 63}});
        k.arena = pon_rampa(
            p, 40,
            {{26, 20, 12}, {34, 27, 15}, {42, 35, 20}, {49, 42, 26}, {54, 48, 32}, {59, 55, 40}});
        k.tierra = pon_rampa(
            p, 46,
            {{14, 8, 6}, {20, 12, 8}, {27, 17, 10}, {34, 23, 13}, {40, 29, 17}, {46, 36, 22}});
        k.trigo =
            pon_rampa(p, 52, {{36, 27, 8}, {45, 35, 10}, {52, 43, 14}, {57, 51, 22}, {61, 57, 34}});
        k.piedra = pon_rampa(p, 57,
                             {{9, 9, 13},
                              {15, 15, 19},
                              {21, 21, 25},
                              {28, 28, 31},
                              {35, 35, 37},
                              {43, 43, 44},
                              {52, 52, 52}});
        k.madera = pon_rampa(
            p, 64,
            {{15, 9, 6}, {22, 13, 7}, {29, 18, 9}, {36, 24, 12}, {43, 31, 16}, {50, 39, 22}});
        k.teja = pon_rampa(
            p, 71, {{20, 6, 6}, {29, 9, 7}, {38, 13, 8}, {46, 18, 10}, {53, 25, 14}, {59, 35, 22}});
        k.pared = pon_rampa(p, 77, {{40, 36, 30}, {48, 44, 37}, {55, 52, 45}, {61, 59, 53}});
        k.casco = pon_rampa(
            p, 81,
            {{10, 12, 20}, {18, 21, 30}, {27, 31, 40}, {37, 41, 49}, {48, 51, 56}, {59, 61, 63}});
        k.rojo =
            pon_rampa(p, 87, {{22, 4, 8}, {34, 7, 9}, {46, 12, 10}, {56, 20, 12}, {62, 34, 20}});
        k.cabina = pon_rampa(p, 92, {{4, 12, 26}, {8, 24, 42}, {20, 42, 56}, {46, 60, 63}});
        // The flame ends in the beam's two colours, so that the shot and the engines match.
        pon_rampa(p, 96, {{30, 5, 3}, {50, 15, 2}, {63, 56, 22}});
        p.c[haz_brillo] = {63, 42, 8};
        p.c[haz_centro] = {63, 63, 52};
        k.llama = {96, 97, haz_brillo, 98, haz_centro};
        p.c[k.perfil] = {4, 4, 10};
        pon_rampa(p, 102, {{62, 62, 58}, {62, 54, 12}, {60, 32, 44}, {34, 42, 63}, {58, 16, 14}});
        k.hormigon = pon_rampa(
            p, 108, {{18, 19, 23}, {26, 27, 30}, {34, 35, 37}, {42, 43, 44}, {50, 51, 50}});
        p.c[k.aviso] = {60, 47, 6};
        for (const rampa* r : {&k.hierba, &k.follaje, &k.agua, &k.arena, &k.tierra, &k.trigo,
                               &k.piedra, &k.madera, &k.teja, &k.pared, &k.hormigon}) {
            enlaza_sombras(p, *r, 2);
            marca(*r);
        }
        for (const rampa* r : {&k.casco, &k.rojo, &k.cabina, &k.llama}) marca(*r);
        for (uint8_t f : k.flores) p.sombra[f] = k.hierba[2], usadas[f] = true;
        p.sombra[k.aviso] = k.trigo[0];
        usadas[0] = usadas[k.perfil] = usadas[k.aviso] = true;
        completa_paleta(p, usadas);
        return k;
    }();
    return colores;
}

// The canvas row of a height, and back: the strip's bottom row is height 0.
int calcula_fila(double h) { return int(std::floor(alto_mundo - 1 - h)); }
double calcula_altura(int y) { return alto_mundo - 1 - y + 0.5; }

double calcula_centro_rio(double h) {
    double a = 2 * pi * h / periodo;
    return 160 + 62 * std::sin(a + 0.982) + 22 * std::sin(2 * a + 1.963) +
           5 * std::sin(5 * a + 0.7);
}

double calcula_ancho_rio(double h) { return 46 + 10 * std::sin(6 * pi * h / periodo + 0.4); }

// Distance across the river to the water's edge, negative in the water.
double mide_orilla(double x, double h) {
    double pendiente = (calcula_centro_rio(h + 1) - calcula_centro_rio(h - 1)) / 2;
    return (std::abs(x - calcula_centro_rio(h)) - calcula_ancho_rio(h) / 2) /
           std::sqrt(1 + pendiente * pendiente);
}

struct camino {
    double h, amplitud, fase;
};
const camino caminos[] = {{300, 9, 0.3}, {612, 7, 2.2}};
constexpr double medio_camino = 4.5;

double calcula_camino(const camino& c, double x) {
    return c.h + c.amplitud * std::sin(x / 320 * 2 * pi + c.fase);
}

// Distance to the nearest road's middle, in the repeating heights.
double mide_camino(double x, double h) {
    double d = 1e9;
    for (const camino& c : caminos)
        for (double copia : {-periodo, 0, periodo}) {
            double pendiente = calcula_camino(c, x + 1) - calcula_camino(c, x);
            d = std::min(d, std::abs(h + copia - calcula_camino(c, x)) /
                                std::sqrt(1 + pendiente * pendiente));
        }
    return d;
}

struct campo {
    double x0, h0, x1, h1;
    int cultivo;  // 0 wheat, 1 ploughed, 2 vegetable rows
};
const campo campos[] = {
    {196, 392, 252, 452, 0}, {258, 392, 312, 452, 2}, {178, 460, 240, 530, 1},
    {246, 460, 312, 530, 0}, {8, 686, 62, 770, 1},    {68, 704, 126, 770, 0},
    {8, 776, 70, 796, 2},
};

bool esta_en_campo(double x, double h, double margen) {
    for (const campo& c : campos)
        for (double copia : {-periodo, 0, periodo})
            if (x > c.x0 - margen && x < c.x1 + margen && h + copia > c.h0 - margen &&
                h + copia < c.h1 + margen)
                return true;
    return false;
}

struct casa {
    double x, h;
    int ancho, fondo;
};
const casa casas[] = {{92, 322, 22, 14},  {66, 280, 18, 13},  {212, 322, 20, 14},
                      {236, 630, 24, 15}, {270, 598, 18, 13}, {202, 590, 16, 12}};

bool esta_cerca_casa(double x, double h, double margen) {
    for (const casa& c : casas)
        for (double copia : {-periodo, 0, periodo})
            if (std::abs(x - c.x) < c.ancho / 2.0 + margen &&
                std::abs(h + copia - c.h) < c.fondo / 2.0 + margen)
                return true;
    return false;
}

// The launch base, only in the starting picture.
constexpr double base_x = 128, base_h = 52, base_radio = 25;
bool esta_en_recinto(double x, double h) { return h < 178 && x < 186; }

uint8_t pinta_agua(const colores_nivel& k, int x, int y, double h, double d) {
    bool izquierda = x + 0.5 < calcula_centro_rio(h);
    double prof = std::min(1.0, -d / 13.0);
    double t = 0.66 - 0.5 * prof + 0.12 * (calcula_ruido(x, h, 20, periodo, 11) - 0.5);
    // The left bank shades the water beside it; the right edge catches the light.
    if (izquierda && d > -3.5) t = 0.2;
    if (!izquierda && d > -1.2) t = 0.86;
    // Ripples: short light dashes across the flow, one in some cells.
    int cx = int(std::floor(x / 14.0)), ch = int(std::floor(h / 8.0));
    uint32_t m = mezcla(uint32_t(cx), uint32_t(((ch % 100) + 100) % 100), 21);
    if (m % 3 == 0 && d < -4) {
        int x0 = cx * 14 + int(m >> 4) % 8, largo = 3 + int(m >> 9) % 3;
        int fila_onda = ch * 8 + int(m >> 12) % 6;
        int hi = int(std::floor(h));
        if (hi == fila_onda && x >= x0 && x < x0 + largo) return k.agua[5];
        if (hi == fila_onda - 1 && x >= x0 + 1 && x < x0 + largo + 1) return k.agua[1];
    }
    return elige_tono_escalonado(k.agua, t, x, y, 2.0);
}

uint8_t pinta_hierba(const colores_nivel& k, int x, int y, double h) {
    double n =
        0.65 * calcula_ruido(x, h, 40, periodo, 3) + 0.35 * calcula_ruido(x, h, 16, periodo, 4);
    double t = 0.28 + 0.5 * n;
    // Tufts: a lit blade over a dark one, a few per patch.
    uint32_t m = mezcla(uint32_t(x / 5), uint32_t((int(std::floor(h)) / 5) % 160), 9);
    int px = x / 5 * 5 + int(m % 4), ph = int(std::floor(h)) / 5 * 5 + int(m >> 3) % 4;
    int hi = int(std::floor(h));
    if (m % 5 < 2) {
        if (x == px && hi == ph) return elige_tono(k.hierba, t + 0.3, x, y);
        if (x == px + 1 && hi == ph - 1) return elige_tono(k.hierba, t - 0.22, x, y);
    }
    // Flowers where the meadow is lush.
    if (calcula_ruido(x, h, 32, periodo, 5) > 0.68) {
        uint32_t f = mezcla(uint32_t(x / 3), uint32_t((hi / 3) % 800), 13);
        if (f % 11 == 0 && x % 3 == int(f >> 5) % 3 && hi % 3 == int(f >> 7) % 3)
            return k.flores[(f >> 9) % 5];
    }
    return elige_tono_escalonado(k.hierba, t, x, y);
}

uint8_t pinta_camino(const colores_nivel& k, int x, int y, double h, double dc) {
    if (dc > medio_camino - 1) return k.tierra[2];  // the worn edge
    // Two wheel ruts, and pebbles.
    if (std::abs(dc - 2.0) < 0.5) return k.tierra[3];
    uint32_t m = mezcla(uint32_t(x), uint32_t(int(std::floor(h)) % periodo), 31);
    if (m % 23 == 0) return k.arena[4];
    return elige_tono(k.tierra, 0.75 + 0.15 * calcula_ruido(x, h, 8, periodo, 6), x, y);
}

uint8_t pinta_suelo(const colores_nivel& k, int x, int y) {
    double h = calcula_altura(y);
    double d = mide_orilla(x + 0.5, h);
    double dc = mide_camino(x + 0.5, h);
    bool izquierda = x + 0.5 < calcula_centro_rio(h);
    if (d < 0) return pinta_agua(k, x, y, h, d);
    double playa = 2.5 + 5.0 * calcula_ruido(x, h, 24, periodo, 8);
    if (d < playa) {
        if (d < 1.0) return k.arena[1];  // wet sand at the waterline
        // The left bank slopes away from the light, the right one towards it.
        double t = (izquierda ? 0.45 : 0.8) + 0.2 * (d / playa);
        return elige_tono_escalonado(k.arena, t, x, y);
    }
    if (dc < medio_camino) return pinta_camino(k, x, y, h, dc);
    if (d < playa + 1.0) return k.hierba[1];  // the grass lip over the bank
    if (dc < medio_camino + 1.0) return k.hierba[2];
    return pinta_hierba(k, x, y, h);
}

// Everything standing on the ground, drawn from the top of the screen down so that the lower
// ones overlap.
struct objeto {
    double x, h;
    int tipo;  // 0 tree, 1 pine, 2 bush, 3 rock, 4 rock in the water, 5 lily pads
    double radio;
    uint32_t semilla;
};

void dibuja_copa(lienzo& l, const colores_nivel& k, const objeto& o, int cx, int cy) {
    double r = o.radio;
    azar a(o.semilla);
    struct bola {
        double x, y, r;
    };
    std::vector<bola> bolas;
    int n = o.tipo == 2 ? 3 : 5;
    for (int i = 0; i < n; ++i) {
        double ang = 2 * pi * i / n + a.saca_real();
        bolas.push_back({cx + 0.5 + std::cos(ang) * r * 0.45, cy + 0.5 + std::sin(ang) * r * 0.45,
                         r * (0.55 + 0.12 * a.saca_real())});
    }
    // The lit top-left lobes go last, so that they sit on top.
    std::sort(bolas.begin(), bolas.end(),
              [](const bola& p, const bola& q) { return p.x + p.y > q.x + q.y; });
    bolas.push_back({cx + 0.5 - r * 0.12, cy + 0.5 - r * 0.12, r * 0.6});
    int tam = int(r * 2) + 6;
    lienzo copa(tam * 2, tam * 2);
    int ox = cx - tam, oy = cy - tam;
    pinta_zona(copa, 0, 0, copa.ancho - 1, copa.alto - 1, [&](int x, int y) {
        double px = ox + x + 0.5, py = oy + y + 0.5;
        const bola* b = nullptr;
        for (const bola& q : bolas)
            if ((px - q.x) * (px - q.x) + (py - q.y) * (py - q.y) <= q.r * q.r) b = &q;
        if (!b) return -1;
        // Lit as one dome, with each lobe adding its own roundness.
        double gx = (px - cx - 0.5) / (r * 1.1), gy = (py - cy - 0.5) / (r * 1.1);
        double lx = (px - b->x) / b->r, ly = (py - b->y) / b->r;
        double nx = 0.55 * gx + 0.45 * lx, ny = 0.55 * gy + 0.45 * ly;
        double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
        double t = ilumina(nx, ny, nz);
        t = 0.05 + t * 1.05;
        if (o.tipo == 1) t *= 0.72;
        return int(elige_tono_escalonado(k.follaje, t, x + ox, y + oy, 2.5));
    });
    perfila(copa, k.follaje[0]);
    superpone(l, copa, ox, oy);
}

void dibuja_pino(lienzo& l, const colores_nivel& k, const objeto& o, int cx, int cy) {
    double r = o.radio;
    int tam = int(r) + 3;
    lienzo copa(tam * 2 + 1, tam * 2 + 1);
    pinta_zona(copa, 0, 0, copa.ancho - 1, copa.alto - 1, [&](int x, int y) {
        double dx = x - tam, dy = y - tam, d = std::sqrt(dx * dx + dy * dy);
        double ang = std::atan2(dy, dx) + o.semilla % 7;
        // Eight branches radiate from the crown.
        double borde = r * (0.78 + 0.22 * std::cos(8 * ang));
        if (d > borde) return -1;
        double u = dx / (r + 0.5), v = dy / (r + 0.5);
        double t = ilumina(u, v, std::sqrt(std::max(0.0, 1 - u * u - v * v)));
        t = t * 0.8 - 0.1 * std::cos(8 * ang) * (d / r) + 0.08;
        if (d < 1.0) t = 0.75;
        return int(elige_tono_escalonado(k.follaje, t * 0.85, x + cx, y + cy, 2.5));
    });
    perfila(copa, k.follaje[0]);
    superpone(l, copa, cx - tam, cy - tam);
}

void dibuja_roca(lienzo& l, const colores_nivel& k, const objeto& o, int cx, int cy) {
    azar a(o.semilla);
    double r = o.radio;
    std::vector<punto> borde;
    for (int i = 0; i < 7; ++i) {
        double ang = 2 * pi * i / 7, ri = r * (0.75 + 0.35 * a.saca_real());
        borde.push_back({cx + 0.5 + std::cos(ang) * ri, cy + 0.5 + std::sin(ang) * ri * 0.8});
    }
    int tam = int(r) + 3;
    lienzo piedra(tam * 2 + 1, tam * 2 + 1);
    int ox = cx - tam, oy = cy - tam;
    pinta_zona(piedra, 0, 0, piedra.ancho - 1, piedra.alto - 1, [&](int x, int y) {
        double px = ox + x + 0.5, py = oy + y + 0.5;
        if (!dentro_poligono(borde, px, py)) return -1;
        double u = (px - cx - 0.5) / (r * 1.05), v = (py - cy - 0.5) / (r * 0.9);
        double t = ilumina(u, v, std::sqrt(std::max(0.0, 1 - u * u - v * v)));
        // Facets: flat planes catch the light in steps.
        return int(elige_tono_escalonado(k.piedra, 0.1 + t * 1.0, ox + x, oy + y, 1.2));
    });
    if (o.tipo == 4) {
        // Foam where the current meets the rock.
        lienzo espuma = piedra;
        perfila(espuma, 1, true);
        for (int y = 0; y < espuma.alto; ++y)
            for (int x = 0; x < espuma.ancho; ++x)
                if (espuma.lee(x, y) == 1 && y < tam + 1) l.pon(ox + x, oy + y - 1, k.agua[7]);
    }
    perfila(piedra, k.piedra[0]);
    superpone(l, piedra, ox, oy);
}

// A cottage seen from above: a gabled roof over a strip of the front wall.
void dibuja_casa(lienzo& l, const colores_nivel& k, const paleta& p, const casa& c, int cy) {
    int x0 = int(c.x) - c.ancho / 2, y0 = cy - c.fondo / 2;
    lienzo sombra(c.ancho + 2, c.fondo + 4, 1);
    proyecta_sombra(l, sombra, x0 + 2, y0 + 2, p);
    rellena_rectangulo(l, x0, y0 + c.fondo - 1, c.ancho, 4, k.pared[2]);
    rellena_rectangulo(l, x0, y0 + c.fondo + 2, c.ancho, 1, k.pared[0]);
    // Door and windows on the wall strip.
    rellena_rectangulo(l, x0 + c.ancho / 2 - 1, y0 + c.fondo, 3, 3, k.madera[1]);
    for (int wx : {x0 + 3, x0 + c.ancho - 5})
        rellena_rectangulo(l, wx, y0 + c.fondo, 2, 2, k.cabina[1]);
    int cumbre = y0 + c.fondo / 2;
    pinta_zona(l, x0, y0, x0 + c.ancho - 1, y0 + c.fondo - 1, [&](int x, int y) {
        bool norte = y < cumbre;
        // Tile courses: a darker line every third row.
        int paso = norte ? cumbre - y : y - cumbre;
        double t = norte ? 0.85 : 0.42;
        if (paso % 3 == 2) t -= 0.25;
        if (y == cumbre) t = 1.0;
        if ((x + (paso / 3) * 2) % 4 == 0 && paso % 3 != 2) t -= 0.1;
        return int(elige_tono(k.teja, t, x, y));
    });
    // A chimney, with its own small shadow.
    int chx = x0 + c.ancho - 6, chy = cumbre - 4;
    lienzo sc(3, 3, 1);
    proyecta_sombra(l, sc, chx + 2, chy + 1, p);
    rellena_rectangulo(l, chx, chy, 3, 3, k.piedra[4]);
    l.pon(chx, chy, k.piedra[6]);
    l.pon(chx + 1, chy + 1, k.piedra[1]);
    // The eaves' outline.
    for (int x = x0 - 1; x <= x0 + c.ancho; ++x)
        l.pon(x, y0 - 1, k.teja[0]), l.pon(x, y0 + c.fondo + 3, k.teja[0]);
    for (int y = y0 - 1; y <= y0 + c.fondo + 3; ++y)
        l.pon(x0 - 1, y, k.teja[0]), l.pon(x0 + c.ancho, y, k.teja[0]);
}

void dibuja_campo(lienzo& l, const colores_nivel& k, const campo& c, double copia) {
    int x0 = int(c.x0), x1 = int(c.x1) - 1;
    int y0 = calcula_fila(c.h1 + copia) + 1, y1 = calcula_fila(c.h0 + copia);
    pinta_zona(l, x0, y0, x1, y1, [&](int x, int y) {
        int i = x - x0, j = y - y0;
        switch (c.cultivo) {
            case 0: {  // wheat in rows across, lit on the top of each ridge
                int r = j % 4;
                double t = r == 0 ? 0.95 : r == 3 ? 0.25 : 0.6;
                t += 0.15 * (calcula_ruido(x, y, 12, 0, 14) - 0.5);
                return int(elige_tono(k.trigo, t, x, y));
            }
            case 1: {  // ploughed furrows along
                int r = i % 3;
                double t = r == 0 ? 0.85 : r == 1 ? 0.5 : 0.15;
                return int(elige_tono(k.tierra, t, x, y));
            }
            default: {  // rows of round greens on soil
                int r = i % 5, s = (j + (i / 5) * 2) % 4;
                if (r >= 1 && r <= 3 && s <= 2) {
                    double t = (r == 1 || s == 0) ? 0.85 : (r == 3 || s == 2) ? 0.35 : 0.6;
                    return int(elige_tono(k.follaje, t, x, y));
                }
                return int(k.tierra[r == 0 ? 1 : 3]);
            }
        }
    });
    // A low border, lit on its top-left edges.
    for (int x = x0 - 1; x <= x1 + 1; ++x)
        l.pon(x, y0 - 1, k.hierba[6]), l.pon(x, y1 + 1, k.hierba[1]);
    for (int y = y0 - 1; y <= y1 + 1; ++y)
        l.pon(x0 - 1, y, k.hierba[6]), l.pon(x1 + 1, y, k.hierba[1]);
}

// A wooden bridge along the road where it crosses the water.
void dibuja_puente(lienzo& l, const colores_nivel& k, const paleta& p, const camino& c,
                   double copia) {
    // Where the road meets the river.
    double xc = 0;
    for (double x = 0; x < 320; x += 0.5)
        if (mide_orilla(x, calcula_camino(c, x)) < -10) {
            xc = x;
            break;
        }
    double xa = xc, xb = xc;
    while (xa > 0 && mide_orilla(xa, calcula_camino(c, xa)) < 2) xa -= 1;
    while (xb < 319 && mide_orilla(xb, calcula_camino(c, xb)) < 2) xb += 1;
    xa -= 3, xb += 3;
    for (int x = int(xa); x <= int(xb); ++x) {
        int y = calcula_fila(calcula_camino(c, x + 0.5) + copia);
        // The deck's shadow on the water below.
        for (int j = 4; j <= 8; ++j)
            if (mide_orilla(x + 0.5, calcula_altura(y + j) - copia) < 0)
                l.pon(x + 1, y + j, p.sombra[l.lee(x + 1, y + j)]);
        for (int j = -4; j <= 4; ++j) {
            double t = (x % 3 == 0) ? 0.2 : 0.55 + 0.1 * ((x / 3) % 2);
            if (j == -4) t = 0.95;  // the lit rail
            if (j == 4) t = 0.1;
            if (j == -3 || j == 3) t = 0.45;
            l.pon(x, y + j, elige_tono(k.madera, t, x, y + j));
        }
        // Posts, every few planks.
        if ((x - int(xa)) % 8 == 0) {
            l.pon(x, y - 5, k.madera[5]);
            l.pon(x, y + 5, k.madera[0]);
        }
    }
}

// The starting base: a round pad, a hangar, tanks and a fence, on a concrete apron.
void dibuja_base(lienzo& l, const colores_nivel& k, const paleta& p) {
    int by = calcula_fila(base_h);
    // The apron, with expansion joints.
    pinta_zona(l, 18, by - 40, 176, by + 40, [&](int x, int y) {
        double dx = std::max(0, std::max(18 + 6 - x, x - (176 - 6)));
        double dy = std::max(0, std::max(by - 40 + 6 - y, y - (by + 40 - 6)));
        if (dx * dx + dy * dy > 36) return -1;
        if ((x - 18) % 20 == 0 || (y - by) % 20 == 0) return int(k.hormigon[1]);
        return int(elige_tono_escalonado(
            k.hormigon, 0.6 + 0.25 * (calcula_ruido(x, y, 12, 0, 17) - 0.5), x, y));
    });
    // The pad: a raised disc, lit from the top left, with hazard rings and a target.
    lienzo disco(int(base_radio) * 2 + 8, int(base_radio) * 2 + 8);
    rellena_elipse(disco, disco.ancho / 2.0 + 3, disco.alto / 2.0 + 3, base_radio, base_radio, 1);
    proyecta_sombra(l, disco, int(base_x) - disco.ancho / 2, by - disco.alto / 2, p);
    pinta_zona(l, int(base_x - base_radio), by - int(base_radio), int(base_x + base_radio),
               by + int(base_radio), [&](int x, int y) {
                   double dx = x + 0.5 - base_x, dy = y + 0.5 - by,
                          d = std::sqrt(dx * dx + dy * dy);
                   if (d > base_radio) return -1;
                   if (d > base_radio - 1.5) {
                       double t = ilumina(dx / d, dy / d, 0.6);
                       return int(elige_tono(k.hormigon, t, x, y));
                   }
                   if (d > base_radio - 5 && d < base_radio - 2) {
                       double ang = std::atan2(dy, dx);
                       return int(std::fmod(ang + pi, pi / 6) < pi / 12 ? k.aviso : k.piedra[0]);
                   }
                   if (std::abs(d - 11) < 1.0) return int(k.pared[3]);
                   if ((std::abs(dx) < 1.0 || std::abs(dy) < 1.0) && d < 7) return int(k.pared[3]);
                   return int(elige_tono(k.hormigon, 0.45 + 0.2 * (dy < -dx ? 1 : 0), x, y));
               });
    // Landing lights round the pad.
    for (int i = 0; i < 8; ++i) {
        double ang = i * pi / 4 + pi / 8;
        int x = int(base_x + std::cos(ang) * (base_radio + 3)),
            y = int(by + std::sin(ang) * (base_radio + 3));
        l.pon(x, y, k.rojo[4]);
        l.pon(x + 1, y + 1, k.rojo[1]);
    }
    // The hangar: a corrugated barrel roof running across, lit on its upper side, its doors
    // open towards the pad, and a painted line leading there.
    int hx = 28, hy = by - 30, ha = 46, hf = 28;
    lienzo sh(ha, hf, 1);
    proyecta_sombra(l, sh, hx + 4, hy + 3, p);
    pinta_zona(l, hx, hy, hx + ha - 1, hy + hf - 1, [&](int x, int y) {
        double v = (y + 0.5 - hy) / hf * 2 - 1;
        double t = ilumina(-0.2, v, std::sqrt(std::max(0.0, 1 - v * v))) * 1.1;
        int banda = std::clamp(int(t * 4), 0, 3) + 1;
        if ((x - hx) % 3 == 2) --banda;  // the corrugations
        if (x >= hx + ha - 2) banda = 0;
        return int(k.casco[size_t(banda)]);
    });
    for (int x = hx - 1; x <= hx + ha; ++x) l.pon(x, hy - 1, k.perfil), l.pon(x, hy + hf, k.perfil);
    for (int y = hy - 1; y <= hy + hf; ++y) l.pon(hx - 1, y, k.perfil), l.pon(hx + ha, y, k.perfil);
    for (int x = hx + ha + 2; x < int(base_x - base_radio) - 2; ++x) {
        int y =
            hy + hf / 2 + (x - hx - ha) * (by - hy - hf / 2) / int(base_x - base_radio - hx - ha);
        if ((x / 3) % 2 == 0) l.pon(x, y, k.aviso);
    }
    // Fuel tanks.
    for (int i = 0; i < 3; ++i) {
        int tx = 38 + i * 16, ty = by + 22;
        lienzo st(14, 14);
        rellena_elipse(st, 7, 7, 6, 6, 1);
        proyecta_sombra(l, st, tx - 5, ty - 5, p);
        lienzo t(16, 16);
        sombrea_cupula(t, 8, 8, 6, 6, k.casco, 0.1, 1.0);
        rellena_elipse(t, 8, 8, 1.5, 1.5, k.rojo[2]);
        perfila(t, k.perfil);
        superpone(l, t, tx - 8, ty - 8);
    }
    // The fence: posts round the apron, open towards the road.
    for (int x = 14; x <= 180; x += 4)
        if (x < 84 || x > 104) l.pon(x, by - 45, k.madera[4]), l.pon(x, by - 44, k.madera[0]);
    for (int y = by - 45; y <= by + 45; y += 4)
        l.pon(180, y, k.madera[4]), l.pon(180, y + 1, k.madera[0]);
}

std::vector<objeto> reparte_objetos() {
    std::vector<objeto> v;
    azar a(20250);
    // Trees and bushes, denser where the woods' noise is high.
    for (int i = 0; i < 6000; ++i) {
        double x = a.saca_real() * 330 - 5, h = a.saca_real() * periodo;
        double bosque =
            0.7 * calcula_ruido(x, h, 80, periodo, 1) + 0.3 * calcula_ruido(x, h, 40, periodo, 2);
        double r = 3.5 + a.saca_real() * 5.0, junto_max = 0.66;
        int tipo = a.saca_real() < 0.25 ? 1 : 0;
        if (bosque > 0.56) {  // woods: canopies touching, pines among them
            tipo = a.saca_real() < 0.4 ? 1 : 0;
        } else if (bosque > 0.46) {  // scattered trees
            if (a.saca_real() > 0.12) continue;
            junto_max = 1.0;
        } else {  // meadow: the odd bush
            if (a.saca_real() > 0.03) continue;
            r = 2.5 + a.saca_real() * 1.5;
            tipo = 2;
            junto_max = 1.2;
        }
        if (mide_orilla(x, h) < r + 5 || mide_camino(x, h) < r + 6 || esta_en_campo(x, h, r + 3) ||
            esta_cerca_casa(x, h, r + 4))
            continue;
        bool junto = false;
        for (const objeto& o : v) {
            double dh = std::fmod(std::abs(o.h - h), periodo);
            dh = std::min(dh, periodo - dh);
            if (o.tipo <= 2 && std::abs(o.x - x) < (o.radio + r) * junto_max &&
                dh < (o.radio + r) * junto_max)
                junto = true;
        }
        if (!junto) v.push_back({x, h, tipo, r, a.saca()});
    }
    // Rocks on the banks and in the stream.
    for (int i = 0; i < 160; ++i) {
        double x = a.saca_real() * 320, h = a.saca_real() * periodo, d = mide_orilla(x, h);
        if (d < -6 && d > -16 && a.saca_real() < 0.5)
            v.push_back({x, h, 4, 1.8 + a.saca_real() * 1.8, a.saca()});
        else if (d > 6 && d < 14 && mide_camino(x, h) > 8 && !esta_en_campo(x, h, 3))
            v.push_back({x, h, 3, 2 + a.saca_real() * 2.5, a.saca()});
    }
    // Lily pads in the still water along the banks.
    for (int i = 0; i < 400; ++i) {
        double x = a.saca_real() * 320, h = a.saca_real() * periodo, d = mide_orilla(x, h);
        if (d < -4.5 && d > -9 && calcula_ruido(x, h, 40, periodo, 23) > 0.6)
            v.push_back({x, h, 5, 2.2 + a.saca_real() * 1.3, a.saca()});
    }
    return v;
}

void dibuja_nenufar(lienzo& l, const colores_nivel& k, const objeto& o, int cx, int cy) {
    double r = o.radio, corte = (o.semilla % 628) / 100.0;
    pinta_zona(l, int(cx - r - 1), int(cy - r - 1), int(cx + r + 1), int(cy + r + 1),
               [&](int x, int y) {
                   double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
                   if (d > r) return -1;
                   // The notch of the leaf.
                   double a = std::remainder(std::atan2(dy, dx) - corte, 2 * pi);
                   if (std::abs(a) < 0.45 && d > 0.6) return -1;
                   if (d > r - 0.8) return int(k.follaje[2]);
                   return int(dx + dy < -0.5 ? k.follaje[6] : k.follaje[4]);
               });
    if (o.semilla % 5 == 0) l.pon(cx, cy, k.flores[2]);
}

lienzo dibuja_mundo() {
    const colores_nivel& k = prepara_colores();
    lienzo l(320, alto_mundo);
    pinta_zona(l, 0, 0, 319, alto_mundo - 1, [&](int x, int y) { return pinta_suelo(k, x, y); });
    for (double copia : {0.0, double(periodo)}) {
        for (const campo& c : campos) dibuja_campo(l, k, c, copia);
        for (const camino& c : caminos) dibuja_puente(l, k, k.p, c, copia);
    }
    dibuja_base(l, k, k.p);
    struct colocado {
        objeto o;
        int y;
        int casa = -1;
    };
    std::vector<colocado> todos;
    for (const objeto& o : reparte_objetos())
        for (double copia : {0.0, double(periodo)}) {
            if (copia == 0 && esta_en_recinto(o.x, o.h)) continue;
            todos.push_back({o, calcula_fila(o.h + copia)});
        }
    for (int i = 0; i < int(std::size(casas)); ++i)
        for (double copia : {0.0, double(periodo)})
            if (copia != 0 || !esta_en_recinto(casas[i].x, casas[i].h))
                todos.push_back({{}, calcula_fila(casas[i].h + copia), i});
    std::stable_sort(todos.begin(), todos.end(),
                     [](const colocado& a, const colocado& b) { return a.y < b.y; });
    for (const colocado& c : todos) {
        if (c.casa >= 0) {
            dibuja_casa(l, k, k.p, casas[c.casa], c.y);
            continue;
        }
        int x = int(std::floor(c.o.x));
        if (c.o.tipo == 5) {
            dibuja_nenufar(l, k, c.o, x, c.y);
            continue;
        }
        if (c.o.tipo >= 3) {
            dibuja_roca(l, k, c.o, x, c.y);
            continue;
        }
        // The cast shadow first, down and to the right.
        int tam = int(c.o.radio * 2) + 4;
        lienzo sombra(tam, tam);
        rellena_elipse(sombra, tam / 2.0, tam / 2.0, c.o.radio * 0.95, c.o.radio * 0.85, 1);
        proyecta_sombra(l, sombra, x - tam / 2 + int(c.o.radio * 0.6) + 1,
                        c.y - tam / 2 + int(c.o.radio * 0.6) + 1, k.p);
        if (c.o.tipo == 1)
            dibuja_pino(l, k, c.o, x, c.y);
        else
            dibuja_copa(l, k, c.o, x, c.y);
    }
    return l;
}

// The ship from above, nose up. `alabeo` is -1 banking left, 1 banking right.
lienzo dibuja_nave(int alabeo, bool disparando) {
    const colores_nivel& k = prepara_colores();
    const int ancho = 33, alto = 36;
    const double cx = 16.5;
    lienzo n(ancho, alto);
    // The wing on the side it banks to looks shorter, and the whole top turns to or from the
    // light.
    double escala_izq = alabeo < 0 ? 0.64 : alabeo > 0 ? 0.86 : 1.0;
    double escala_der = alabeo > 0 ? 0.64 : alabeo < 0 ? 0.86 : 1.0;
    double brillo = alabeo < 0 ? 0.12 : alabeo > 0 ? -0.12 : 0.0;
    auto dibuja_ala = [&](double lado, double escala) {
        auto situa = [&](double u) { return cx + lado * u * escala; };
        std::vector<punto> forma = {{situa(3.5), 14.5},
                                    {situa(14.5), 24.5},
                                    {situa(15.2), 28.5},
                                    {situa(11), 28.5},
                                    {situa(3.5), 27}};
        pinta_zona(n, 0, 0, ancho - 1, alto - 1, [&](int px, int py) {
            double qx = px + 0.5, qy = py + 0.5;
            if (!dentro_poligono(forma, qx, qy)) return -1;
            double u = std::abs(qx - cx) / escala;
            // Distance behind the leading edge, which runs from (3.5, 14.5) to (14.5, 24.5).
            double tras = qy - (14.5 + (u - 3.5) * 10.0 / 11.0);
            double t = 0.58 + brillo;
            if (tras < 1.6) t = 0.92 + brillo;
            if (qy > 27.2) t = 0.25 + brillo;
            if (u > 11.5) return int(elige_tono_escalonado(k.rojo, t + 0.05, px, py));  // the tips
            if (u > 7.5 && u < 9.0 && tras > 1.6)
                return int(elige_tono_escalonado(k.rojo, t - 0.1, px, py));
            return int(elige_tono_escalonado(k.casco, t, px, py));
        });
        // Small canards by the nose.
        std::vector<punto> canard = {
            {situa(3.5), 9.5}, {situa(7.5), 12.5}, {situa(7.5), 14}, {situa(3.5), 13.5}};
        rellena_poligono(n, canard, k.rojo[alabeo * lado > 0 ? 2 : 3]);
    };
    dibuja_ala(-1, escala_izq);
    dibuja_ala(1, escala_der);
    // Two engine pods under the wing roots.
    for (double lado : {-1.0, 1.0}) {
        double ex = cx + lado * 6.0 * (lado < 0 ? escala_izq : escala_der);
        pinta_zona(n, int(ex - 2), 20, int(ex + 1), 31, [&](int px, int py) {
            double u = (px + 0.5 - ex) / 1.9;
            if (std::abs(u) > 1) return -1;
            double t = ilumina(u, -0.1, std::sqrt(1 - u * u)) * 0.9;
            if (py >= 30) t *= 0.3;
            return int(elige_tono_escalonado(k.casco, t, px, py));
        });
    }
    // The fuselage: an ogive nose, a body, a tapering tail.
    auto mide_medio_ancho = [](double y) {
        if (y < 4) return -1.0;
        if (y < 12) return 4.6 * std::sqrt((y - 4) / 8.0);
        if (y < 27) return 4.6;
        return 4.6 - (y - 27) * 0.3;
    };
    double desvio = alabeo * -0.35;
    pinta_zona(n, 0, 0, ancho - 1, 32, [&](int px, int py) {
        double qy = py + 0.5, hw = mide_medio_ancho(qy), qx = px + 0.5;
        if (hw <= 0 || std::abs(qx - cx) > hw) return -1;
        double u = (qx - cx) / hw;
        double t = ilumina(u, -0.3, std::sqrt(std::max(0.0, 1 - u * u))) * 1.1;
        // The nose cone and a band behind the cockpit are red.
        double pintura = u - desvio;
        if (qy < 8.5 || (qy > 21 && qy < 23 && std::abs(pintura) < 0.9))
            return int(elige_tono_escalonado(k.rojo, t, px, py));
        if (qy > 29.5) return int(k.casco[1]);
        return int(elige_tono_escalonado(k.casco, t * 0.95 + 0.05, px, py));
    });
    // The canopy, moved a little as the ship rolls.
    lienzo cabina(ancho, alto);
    sombrea_cupula(cabina, cx + alabeo * -0.8, 15.0, 2.4, 4.2, k.cabina, 0.0, 1.0);
    superpone(n, cabina, 0, 0);
    perfila(n, k.perfil);
    // Flames out of the nozzles, left unoutlined so that they glow.
    for (double lado : {-1.0, 1.0}) {
        double ex = cx + lado * 6.0 * (lado < 0 ? escala_izq : escala_der);
        for (int py = 32; py < alto; ++py)
            for (int px = int(ex - 2); px <= int(ex + 1); ++px) {
                double u = std::abs(px + 0.5 - ex), v = py - 31.5;
                double r = 1.6 * (1 - v / 4.8);
                if (u > r) continue;
                double t = 1.0 - v / 4.5 - u * 0.2;
                n.pon(px, py, elige_tono(k.llama, t, px, py));
            }
    }
    // The central engine's flame.
    for (int py = 32; py < alto; ++py)
        for (int px = 14; px <= 18; ++px) {
            double u = std::abs(px + 0.5 - cx), v = py - 31.5;
            if (u > 2.2 * (1 - v / 5.5)) continue;
            n.pon(px, py, elige_tono(k.llama, 1.05 - v / 4.0 - u * 0.25, px, py));
        }
    if (disparando) {
        // The muzzle flash on the gun at columns 15-17, in the beam's colours.
        for (int py = 0; py < 7; ++py)
            for (int px = 10; px <= 22; ++px) {
                double u = std::abs(px + 0.5 - cx), v = std::abs(py + 0.5 - 3.5);
                double d = std::sqrt(u * u + v * v);
                bool rayo = (std::abs(u - v) < 0.6 && d < 5.2) || (v < 0.6 && u < 5.5);
                if (d < 1.7)
                    n.pon(px, py, haz_centro);
                else if (d < 2.8)
                    n.pon(px, py, haz_brillo);
                else if (rayo)
                    n.pon(px, py, d < 4 ? k.llama[3] : k.llama[2]);
            }
        for (int py = 0; py < 3; ++py) {
            n.pon(15, py, haz_brillo);
            n.pon(16, py, haz_centro);
            n.pon(17, py, haz_brillo);
        }
    }
    return n;
}

}  // namespace

arte_icono dibuja_icono_nivel(int lado) {
    const colores_nivel& k = prepara_colores();
    static const lienzo mundo = dibuja_mundo();
    // A bend of the river, the ship over its left bank, casting its shadow on the water.
    const int fila = 430;
    int x = int(calcula_centro_rio(calcula_altura(fila))) - lado / 4;
    arte_icono a{recorta(mundo, x - lado / 2, fila - lado / 2, lado, lado), k.p, k.perfil};
    lienzo nave = dibuja_nave(0, false);
    int nx = (lado - nave.ancho) / 2, ny = (lado - nave.alto) / 2;
    proyecta_sombra(a.l, nave, nx + 5, ny + 4, k.p);
    superpone(a.l, nave, nx, ny);
    return a;
}

bool genera_nivel(const std::string& carpeta) {
    const colores_nivel& k = prepara_colores();
    lienzo mundo = dibuja_mundo();
    bool bien = escribe_pcx(carpeta + "/brol1.pcx", recorta(mundo, 0, 800, 320, 200), k.p);
    // On screen each repeating picture stands upside down, its first row at the bottom.
    const char* nombres[] = {"1de1.pcx", "2de1.pcx", "3de1.pcx", "4de1.pcx"};
    for (int i = 0; i < 4; ++i)
        bien = escribe_pcx(carpeta + "/" + nombres[i],
                           voltea_vertical(recorta(mundo, 0, 600 - 200 * i, 320, 200)), k.p) &&
               bien;
    struct sprite {
        const char* nombre;
        int alabeo;
        bool disparo;
    };
    for (const sprite& s : {sprite{"frente.rub", 0, false}, sprite{"izqu.rub", -1, false},
                            sprite{"der.rub", 1, false}, sprite{"frented.rub", 0, true},
                            sprite{"izqud.rub", -1, true}, sprite{"derd.rub", 1, true}})
        bien = escribe_dgd(carpeta + "/" + s.nombre, dibuja_nave(s.alabeo, s.disparo)) && bien;
    return bien;
}

}  // namespace datos
