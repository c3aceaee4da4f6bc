// The title sequence's sheet of four pictures and the title screen, in one night palette.
// The sheet's first two pictures end up as one scene: a rocket lifting off (the second) under a
// ribbon with the title (the first, stored turned by half a turn, as the sequence turns it back).
#include <algorithm>
#include <cmath>

#include "datos_generadores.h"
#include "datos_lienzo.h"

namespace datos {
namespace {

constexpr double pi = 3.14159265358979323846;

struct colores_presentacion {
    paleta p;
    rampa casco, rojo, cristal, llama, humo, oro, tela, morado, anillo, estrella, cielo, luna,
        montes, colinas;
    uint8_t perfil = 99;
};

const colores_presentacion& prepara_colores() {
    static const colores_presentacion colores = [] {
        colores_presentacion k;
        paleta& p = k.p;
        k.casco = pon_rampa(p, 16,
                            {{8, 9, 16},
                             {14, 16, 25},
                             {22, 25, 34},
                             {31, 34, 43},
                             {41, 44, 51},
                             {51, 53, 58},
                             {60, 61, 63}});
        k.rojo = pon_rampa(
            p, 23, {{16, 3, 7}, {26, 5, 8}, {38, 8, 9}, {48, 14, 10}, {56, 24, 14}, {62, 38, 24}});
        k.cristal =
            pon_rampa(p, 29, {{3, 8, 20}, {6, 16, 34}, {12, 28, 46}, {26, 44, 56}, {48, 60, 63}});
        k.llama = pon_rampa(
            p, 34,
            {{28, 6, 4}, {46, 14, 4}, {58, 28, 6}, {63, 44, 10}, {63, 56, 26}, {63, 63, 50}});
        k.humo = pon_rampa(
            p, 40,
            {{10, 9, 14}, {18, 16, 21}, {27, 24, 28}, {37, 33, 35}, {47, 43, 42}, {57, 54, 50}});
        k.oro = pon_rampa(p, 46,
                          {{20, 9, 2},
                           {32, 16, 3},
                           {44, 25, 5},
                           {54, 36, 8},
                           {60, 47, 14},
                           {63, 56, 26},
                           {63, 62, 44}});
        k.tela = pon_rampa(
            p, 53,
            {{4, 6, 18}, {7, 10, 27}, {10, 15, 36}, {14, 21, 44}, {20, 28, 52}, {30, 38, 58}});
        k.morado = pon_rampa(
            p, 59,
            {{10, 5, 18}, {17, 8, 28}, {26, 13, 38}, {36, 20, 46}, {46, 30, 54}, {56, 44, 60}});
        k.anillo = pon_rampa(p, 65, {{26, 20, 12}, {38, 31, 19}, {50, 43, 28}, {60, 55, 40}});
        k.estrella = pon_rampa(p, 69, {{18, 20, 34}, {34, 36, 50}, {50, 52, 60}, {63, 63, 63}});
        k.cielo = pon_rampa(p, 73,
                            {{1, 1, 6},
                             {2, 3, 10},
                             {4, 4, 15},
                             {7, 6, 20},
                             {11, 8, 25},
                             {16, 10, 28},
                             {23, 12, 31},
                             {32, 16, 33}});
        k.luna = pon_rampa(
            p, 81,
            {{14, 14, 24}, {22, 22, 32}, {31, 31, 39}, {40, 40, 46}, {50, 50, 54}, {59, 59, 60}});
        k.montes = pon_rampa(
            p, 87,
            {{6, 6, 16}, {9, 9, 21}, {13, 12, 26}, {18, 16, 31}, {24, 20, 36}, {31, 25, 40}});
        k.colinas = pon_rampa(
            p, 93, {{1, 3, 6}, {2, 6, 9}, {4, 9, 12}, {6, 13, 15}, {9, 17, 18}, {13, 22, 21}});
        p.c[k.perfil] = {3, 3, 8};
        std::vector<bool> usadas(256, false);
        for (size_t i = 0; i <= k.perfil; ++i) usadas[i] = i == 0 || i >= 16;
        completa_paleta(p, usadas);
        return k;
    }();
    return colores;
}

void siembra_estrellas(lienzo& l, const colores_presentacion& k, uint32_t semilla, int cuantas) {
    azar a(semilla);
    for (int i = 0; i < cuantas; ++i) {
        int x = a.saca_entre(0, l.ancho - 1), y = a.saca_entre(0, l.alto - 1);
        double r = a.saca_real();
        if (r < 0.06) {
            // A twinkle: a bright core with short arms.
            l.pon(x, y, k.estrella[3]);
            for (int d : {-1, 1}) l.pon(x + d, y, k.estrella[1]), l.pon(x, y + d, k.estrella[1]);
            if (r < 0.025)
                for (int d : {-2, 2})
                    l.pon(x + d, y, k.estrella[0]), l.pon(x, y + d, k.estrella[0]);
        } else {
            l.pon(x, y, k.estrella[r < 0.3 ? 2 : r < 0.6 ? 1 : 0]);
        }
    }
}

// Big lettering: gold faces with a bevel, a dark extrusion down and to the right, an outline.
lienzo dibuja_rotulo(const colores_presentacion& k, const std::string& texto, int pasadas,
                     const rampa& cara, const rampa& fondo, int hondo) {
    lienzo m = enmascara_texto(texto, pasadas);
    lienzo r(m.ancho + hondo + 2, m.alto + hondo + 2);
    for (int d = hondo; d >= 1; --d)
        for (int y = 0; y < m.alto; ++y)
            for (int x = 0; x < m.ancho; ++x)
                if (m.lee(x, y)) r.pon(x + 1 + d, y + 1 + d, fondo[d == hondo ? 0 : 1 + (d & 1)]);
    int grueso = 1 << std::max(0, pasadas - 1);
    for (int y = 0; y < m.alto; ++y)
        for (int x = 0; x < m.ancho; ++x) {
            if (!m.lee(x, y)) continue;
            double v = (y + 0.5) / m.alto;
            // Metal: bright sky above a dark horizon line, warm ground below.
            double t = v < 0.5 ? 0.98 - v * 0.9 : 0.3 + (v - 0.5) * 1.0;
            bool arriba = false, abajo = false;
            for (int g = 1; g <= grueso; ++g) {
                arriba = arriba || !m.lee(x - g, y) || !m.lee(x, y - g);
                abajo = abajo || !m.lee(x + g, y) || !m.lee(x, y + g);
            }
            if (arriba) t = std::max(t + 0.35, 0.9);
            if (abajo) t -= 0.3;
            r.pon(x + 1, y + 1, elige_tono_escalonado(cara, t, x, y, 2.0));
        }
    perfila(r, k.perfil, true);
    return r;
}

// The rocket standing nose up: `cx` its axis, `y0` the nose's tip, `e` its scale (1 is 100 rows
// from the tip to the nozzle's mouth).
void dibuja_cohete(lienzo& l, const colores_presentacion& k, double cx, double y0, double e) {
    auto mide_radio = [&](double v) {  // half width at v rows (unscaled) below the tip
        if (v < 0 || v > 92) return -1.0;
        if (v < 32) return 15 * std::sqrt(std::max(0.0, 2 * (v / 32) - (v / 32) * (v / 32)));
        if (v < 84) return 15.0;
        return 15 + (v - 84) * 0.25;
    };
    int ancho = int(40 * e) + 4;
    lienzo c(ancho * 2, int(108 * e) + 4);
    double ox = ancho, oy = 1;
    // The fins behind: flat red plates, the left one facing the light.
    for (int lado : {-1, 1}) {
        std::vector<punto> aleta = {{ox + lado * 14 * e, oy + 60 * e},
                                    {ox + lado * 34 * e, oy + 90 * e},
                                    {ox + lado * 34 * e, oy + 103 * e},
                                    {ox + lado * 14 * e, oy + 92 * e}};
        pinta_zona(c, 0, 0, c.ancho - 1, c.alto - 1, [&](int x, int y) {
            if (!dentro_poligono(aleta, x + 0.5, y + 0.5)) return -1;
            double u = std::abs(x + 0.5 - ox) / e, v = (y + 0.5 - oy) / e;
            double borde = v - (60 + (u - 14) * 1.5);  // below the leading edge
            double t = lado < 0 ? 0.72 : 0.4;
            if (borde < 2.2) t += 0.3;
            if (u > 32) t -= 0.2;
            return int(elige_tono_escalonado(k.rojo, t, x, y, 2.0));
        });
    }
    // The nozzle's bell.
    pinta_zona(c, 0, int(oy + 90 * e), c.ancho - 1, int(oy + 101 * e), [&](int x, int y) {
        double v = (y + 0.5 - oy) / e - 90, hw = (7 + v * 0.45) * e;
        double u = (x + 0.5 - ox) / hw;
        if (std::abs(u) > 1) return -1;
        double t = ilumina(u, 0.2, std::sqrt(1 - u * u)) * 0.7;
        return int(elige_tono_escalonado(k.casco, t, x, y));
    });
    // The body: a lit cylinder with a rim of light on the far side.
    pinta_zona(c, 0, 0, c.ancho - 1, int(oy + 93 * e), [&](int x, int y) {
        double v = (y + 0.5 - oy) / e, r = mide_radio(v);
        double u = (x + 0.5 - ox) / e;
        if (r <= 0 || std::abs(u) > r) return -1;
        double n = u / r, nz = std::sqrt(std::max(0.0, 1 - n * n));
        double ny = v < 32 ? -0.5 * (1 - v / 32) : 0.0;
        double t = ilumina(n, ny, nz) * 1.05 + 0.02;
        if (n > 0.8) t += 0.18;
        // Bands across a cylinder seen from a little below curve upwards.
        double curva = 2.2 * nz;
        double vb = v + curva;
        const rampa* rr = &k.casco;
        if (vb < 34) rr = &k.rojo;
        if (vb > 66 && vb < 72) rr = &k.rojo;
        if (std::abs(vb - 34.5) < 0.6 || std::abs(vb - 84.5) < 0.6) t -= 0.35;  // seams
        if (std::abs(vb - 38) < 0.5 && int(u + 40) % 4 == 0) t += 0.4;          // rivets
        return int(elige_tono_escalonado(*rr, t, x, y, 2.5));
    });
    // The middle fin, seen edge on.
    pinta_zona(c, int(ox - 2.5 * e), int(oy + 70 * e), int(ox + 2.5 * e), int(oy + 104 * e),
               [&](int x, int y) {
                   double v = (y + 0.5 - oy) / e, u = (x + 0.5 - ox) / e;
                   double hw = v < 76 ? 2.5 * (v - 70) / 6 : 2.5;
                   if (std::abs(u) > hw) return -1;
                   return int(k.rojo[u < -0.8 ? 5 : u < 0.8 ? 3 : 1]);
               });
    // The porthole: a metal ring round a glass dome with a glint.
    double py = oy + 50 * e, rp = 7.5 * e;
    sombrea_cupula(c, ox, py, rp, rp, k.casco, 0.9, 0.1);
    sombrea_cupula(c, ox, py, rp - 2 * e, rp - 2 * e, k.cristal, 0.05, 0.85);
    for (double a = 3.5; a < 4.6; a += 0.05)
        c.pon(int(ox + std::cos(a) * (rp - 3.6 * e)), int(py + std::sin(a) * (rp - 3.6 * e)),
              k.cristal[4]);
    perfila(c, k.perfil);
    superpone(l, c, int(cx - ox), int(y0 - oy));
}

// A flame downwards from (cx, y0), `largo` rows long and `ancho` wide at its root.
void dibuja_llama(lienzo& l, const colores_presentacion& k, double cx, double y0, double largo,
                  double ancho) {
    pinta_zona(l, int(cx - ancho * 1.5), int(y0), int(cx + ancho * 1.5), int(y0 + largo),
               [&](int x, int y) {
                   double v = (y + 0.5 - y0) / largo;
                   double hw = ancho * 0.5 * (1 + 0.5 * std::sin(pi * std::min(1.0, v * 1.4))) *
                               std::sqrt(std::max(0.0, 1 - v));
                   double u = std::abs(x + 0.5 - cx) / std::max(0.5, hw);
                   // Tongues: the edge wavers with the height.
                   double lengua = 0.12 * std::sin(v * 19 + (x < cx ? 0 : 2));
                   if (u > 1 + lengua) return -1;
                   double t = 1.05 - u * 0.55 - v * 0.75;
                   return int(elige_tono_escalonado(k.llama, t, x, y, 2.0));
               });
}

// A puff of smoke, and the billow it belongs to, which gives the light its overall roundness.
struct nube {
    double x, y, r, gx, gy, gr;
};

// A billow: puffs heaped in a round cloud, more of them along its top.
void agrega_bullon(std::vector<nube>& v, azar& a, double cx, double cy, double radio, int n) {
    for (int i = 0; i < n; ++i) {
        double ang = a.saca_real() * 2 * pi, d = std::sqrt(a.saca_real()) * radio * 0.6;
        double x = cx + std::cos(ang) * d * 1.2, y = cy + std::sin(ang) * d * 0.8;
        v.push_back({x, y, radio * (0.32 + 0.25 * a.saca_real()), cx, cy, radio});
    }
}

// Smoke lit from the top left, and warmed from below by the flame at (fx, fy).
void dibuja_humo(lienzo& l, const colores_presentacion& k, std::vector<nube> nubes, double fx,
                 double fy) {
    std::stable_sort(nubes.begin(), nubes.end(),
                     [](const nube& p, const nube& q) { return p.y < q.y; });
    lienzo h(l.ancho, l.alto);
    pinta_zona(h, 0, 0, l.ancho - 1, l.alto - 1, [&](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        const nube* n = nullptr;
        for (const nube& q : nubes)
            if ((px - q.x) * (px - q.x) + (py - q.y) * (py - q.y) <= q.r * q.r) n = &q;
        if (!n) return -1;
        double lx = (px - n->x) / n->r, ly = (py - n->y) / n->r;
        double gx = std::clamp((px - n->gx) / (n->gr * 1.3), -1.0, 1.0);
        double gy = std::clamp((py - n->gy) / (n->gr * 1.1), -1.0, 1.0);
        double nx = 0.5 * lx + 0.5 * gx, ny = 0.5 * ly + 0.5 * gy;
        double t = ilumina(nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny))) * 0.95;
        double dx = px - fx, dy = py - fy, d = std::sqrt(dx * dx + dy * dy);
        // Close to the fire the smoke glows.
        if (d < 11 && ly > -0.2) return int(elige_tono_escalonado(k.llama, 0.55 - d / 25, x, y));
        t += 0.3 * std::max(0.0, 1 - d / 30);
        return int(elige_tono_escalonado(k.humo, t, x, y, 2.0));
    });
    perfila(h, k.humo[0]);
    superpone(l, h, 0, 0);
}

// Composed scene of the first two pictures, in the screen's frame from (84, 9): the ribbon is
// the first picture as it is shown (upright), the rocket the second from row 31.
struct escena {
    lienzo cinta, cohete;
};

lienzo dibuja_cinta(const colores_presentacion& k) {
    lienzo l(130, 124);
    const double centro = 65, medio = 52;
    auto calcula_arco = [&](double x) {
        double u = (x - centro) / medio;
        return 8 * u * u;
    };
    // The tails, folded behind the band's ends, with a notch.
    for (int lado : {-1, 1}) {
        double x_dentro = centro + lado * 44, x_fuera = centro + lado * 64;
        double y_ar = 20 + calcula_arco(centro + lado * 50), y_ab = y_ar + 36;
        std::vector<punto> cola = {{x_dentro, y_ar},
                                   {x_fuera, y_ar + 3},
                                   {x_fuera - lado * 8, (y_ar + y_ab) / 2 + 3},
                                   {x_fuera, y_ab + 4},
                                   {x_dentro, y_ab}};
        pinta_zona(l, 0, 0, 129, 123, [&](int x, int y) {
            if (!dentro_poligono(cola, x + 0.5, y + 0.5)) return -1;
            double t = 0.45 - 0.25 * (y - y_ar) / 36;
            if (y < y_ar + 2.5) t += 0.35;
            return int(elige_tono_escalonado(k.tela, t, x, y, 2.0));
        });
        // The fold: a dark triangle where the band turns under.
        std::vector<punto> pliegue = {{centro + lado * 44, y_ab - 1},
                                      {centro + lado * 52, y_ab - 1},
                                      {centro + lado * 52, y_ab + 7}};
        rellena_poligono(l, pliegue, k.tela[0]);
    }
    // The band: arched, lit along its top, gold trim near both edges.
    pinta_zona(l, int(centro - medio), 0, int(centro + medio) - 1, 123, [&](int x, int y) {
        double a = calcula_arco(x + 0.5), arriba = 8 + a, abajo = 63 + a;
        double v = (y + 0.5 - arriba) / (abajo - arriba);
        if (v < 0 || v > 1) return -1;
        if ((v > 0.045 && v < 0.08) || (v > 0.92 && v < 0.955))
            return int(elige_tono(k.oro, 0.8, x, y));
        double t = 0.75 - v * 0.55;
        if (v < 0.04) t = 0.95;
        if (v > 0.96) t = 0.05;
        // The cloth curls away at the ends.
        double u = std::abs(x + 0.5 - centro) / medio;
        if (u > 0.9) t -= 0.3;
        return int(elige_tono_escalonado(k.tela, t, x, y, 2.0));
    });
    // The lettering follows the arch.
    lienzo titulo = dibuja_rotulo(k, "RAYO", 2, k.oro, k.rojo, 3);
    lienzo subtitulo = dibuja_rotulo(k, "EL COHETE", 0, k.oro, k.tela, 1);
    auto pega = [&](const lienzo& t, double x0, double y0) {
        for (int x = 0; x < t.ancho; ++x) {
            int dy = int(std::lround(calcula_arco(x0 + x + 0.5)));
            for (int y = 0; y < t.alto; ++y)
                if (uint8_t c = t.lee(x, y)) l.pon(int(x0) + x, int(y0) + y + dy, c);
        }
    };
    pega(subtitulo, centro - subtitulo.ancho / 2.0, 12);
    pega(titulo, centro - titulo.ancho / 2.0 + 1, 24);
    perfila(l, k.perfil);
    return l;
}

lienzo dibuja_despegue(const colores_presentacion& k) {
    // Drawn in the scene's frame (130 x 190), then cut to the second picture's place.
    lienzo l(130, 190);
    const double cx = 61.5, punta = 66, e = 0.88, boca = punta + 101 * e;
    azar a(41);
    std::vector<nube> detras;
    for (double x : {12.0, 110.0}) agrega_bullon(detras, a, x, 170, 16, 9);
    for (double x : {36.0, 87.0}) agrega_bullon(detras, a, x, 174, 14, 8);
    dibuja_humo(l, k, detras, cx, boca + 16);
    dibuja_llama(l, k, cx, boca, 30, 13);
    dibuja_cohete(l, k, cx, punta, e);
    std::vector<nube> delante;
    for (double x : {24.0, 99.0}) agrega_bullon(delante, a, x, 186, 12, 7);
    agrega_bullon(delante, a, cx, 190, 13, 8);
    dibuja_humo(l, k, delante, cx, boca + 24);
    return l;
}

// The third picture: a ringed planet.
lienzo dibuja_planeta(const colores_presentacion& k) {
    lienzo l(50, 35);
    const double cx = 25, cy = 17.5, r = 12.5;
    auto pinta_anillo = [&](int x, int y, bool delante) {
        // An ellipse tilted a little: rotate into its frame.
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy, a = -0.28;
        double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
        double d = std::sqrt(u * u / (23.0 * 23.0) + v * v / (6.0 * 6.0));
        if (d < 0.68 || d > 1.0 || (v > 0) != delante) return -1;
        double t = d < 0.78 ? 0.8 : d < 0.84 ? 0.3 : 0.6;
        if (u > 8) t -= 0.25;
        return int(elige_tono_escalonado(k.anillo, t, x, y));
    };
    pinta_zona(l, 0, 0, 49, 34, [&](int x, int y) { return pinta_anillo(x, y, false); });
    pinta_zona(l, 0, 0, 49, 34, [&](int x, int y) {
        double u = (x + 0.5 - cx) / r, v = (y + 0.5 - cy) / r, d = u * u + v * v;
        if (d > 1) return -1;
        double t = ilumina(u, v, std::sqrt(1 - d)) * 1.05;
        // Cloud belts across.
        double banda = std::sin((v + 0.08 * u) * 9);
        t += 0.08 * banda;
        return int(elige_tono_escalonado(k.morado, t, x, y, 2.0));
    });
    pinta_zona(l, 0, 0, 49, 34, [&](int x, int y) { return pinta_anillo(x, y, true); });
    perfila(l, k.perfil);
    return l;
}

// The fourth picture: a medal with a bolt, hung from a ribbon.
lienzo dibuja_medalla(const colores_presentacion& k) {
    lienzo l(52, 57);
    const double cx = 26, cy = 31, r = 21;
    // The ribbon's two tails behind, above.
    for (int lado : {-1, 1}) {
        std::vector<punto> cinta = {
            {cx + lado * 2, 1}, {cx + lado * 15, 1}, {cx + lado * 9, 18}, {cx + lado * 1, 16}};
        pinta_zona(l, 0, 0, 51, 56, [&](int x, int y) {
            if (!dentro_poligono(cinta, x + 0.5, y + 0.5)) return -1;
            bool raya = std::abs(x + 0.5 - cx - lado * 7.5 + (y * 0.35) * lado) < 1.5;
            if (raya) return int(k.casco[lado < 0 ? 6 : 4]);
            return int(elige_tono_escalonado(k.rojo, lado < 0 ? 0.75 : 0.45, x, y));
        });
    }
    pinta_zona(l, 0, 0, 51, 56, [&](int x, int y) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d > r) return -1;
        if (d > r - 4) {  // the rim, rounded
            double n = (d - (r - 2)) / 2;
            double t = ilumina(dx / d * n, dy / d * n, std::sqrt(std::max(0.0, 1 - n * n)));
            return int(elige_tono_escalonado(k.oro, t * 1.1, x, y));
        }
        if (d > r - 5) return int(k.oro[1]);
        // The field: a shallow dish, darker towards the lit rim.
        double t = 0.35 + 0.35 * (dx + dy) / (r * 2) + 0.2;
        return int(elige_tono_escalonado(k.tela, t, x, y, 2.0));
    });
    // The bolt.
    std::vector<punto> rayo = {{cx + 5, cy - 14}, {cx - 7, cy + 2}, {cx - 1, cy + 2},
                               {cx - 5, cy + 14}, {cx + 8, cy - 3}, {cx + 2, cy - 3},
                               {cx + 6, cy - 14}};
    lienzo b(52, 57);
    pinta_zona(b, 0, 0, 51, 56, [&](int x, int y) {
        if (!dentro_poligono(rayo, x + 0.5, y + 0.5)) return -1;
        double t = 0.95 - (y - (cy - 14)) / 28.0 * 0.5;
        if (!dentro_poligono(rayo, x + 1.5, y + 1.5)) t -= 0.35;
        return int(elige_tono_escalonado(k.oro, t + 0.1, x, y));
    });
    lienzo sombra(52, 57);
    for (int y = 0; y < 57; ++y)
        for (int x = 0; x < 52; ++x)
            if (b.lee(x, y)) sombra.pon(x + 2, y + 2, k.tela[0]);
    superpone(l, sombra, 0, 0);
    perfila(b, k.perfil);
    superpone(l, b, 0, 0);
    // Stars on the rim.
    for (int i = 0; i < 8; ++i) {
        double a = i * pi / 4;
        int x = int(cx + std::cos(a) * (r - 2)), y = int(cy + std::sin(a) * (r - 2));
        l.pon(x, y, k.oro[6]);
    }
    perfila(l, k.perfil);
    return l;
}

bool escribe_hoja(const std::string& carpeta, const colores_presentacion& k) {
    lienzo cielo(130, 190);
    siembra_estrellas(cielo, k, 7, 90);
    lienzo cinta(130, 124), despegue(130, 190);
    // Stars the second picture cannot hold go with the first.
    for (int y = 0; y < 190; ++y)
        for (int x = 0; x < 130; ++x) {
            uint8_t c = cielo.lee(x, y);
            if (!c) continue;
            if (y >= 31 && x < 123)
                despegue.pon(x, y, c);
            else if (y < 124)
                cinta.pon(x, y, c);
        }
    superpone(cinta, dibuja_cinta(k), 0, 0);
    lienzo cohete = dibuja_despegue(k);
    // Keep the rocket's stars out of its smoke's outline.
    superpone(despegue, cohete, 0, 0);
    lienzo hoja(320, 200);
    superpone(hoja, gira_180(cinta), 0, 0);
    superpone(hoja, recorta(despegue, 0, 31, 123, 159), 187, 40);
    superpone(hoja, dibuja_planeta(k), 0, 125);
    superpone(hoja, dibuja_medalla(k), 60, 125);
    return escribe_pcx(carpeta + "/pres1.pcx", hoja, k.p);
}

// A range of mountains through the given peaks: faces left of each crest lit, snow on the
// highest; `luz` sets how bright the lit faces are (the farther, the paler).
void dibuja_sierra(lienzo& l, const colores_presentacion& k, const std::vector<punto>& picos,
                   double luz, uint32_t semilla) {
    // The ridge: straight slopes from each peak down to the saddle before the next.
    std::vector<punto> linea;
    for (size_t i = 0; i < picos.size(); ++i) {
        linea.push_back(picos[i]);
        if (i + 1 < picos.size()) {
            double hondo = std::max(picos[i].y, picos[i + 1].y) + 12 + 6 * double(i % 2);
            linea.push_back({(picos[i].x + picos[i + 1].x) / 2 + 6 * (double(i % 3) - 1.0), hondo});
        }
    }
    auto calcula_cresta = [&](double x) {
        for (size_t i = 0; i + 1 < linea.size(); ++i)
            if (x >= linea[i].x && x < linea[i + 1].x) {
                double f = (x - linea[i].x) / (linea[i + 1].x - linea[i].x);
                return linea[i].y + (linea[i + 1].y - linea[i].y) * f +
                       2.5 * (calcula_ruido(x, 0, 5, 0, semilla) - 0.5);
            }
        return 200.0;
    };
    pinta_zona(l, 0, 90, 319, 199, [&](int x, int y) {
        double px = x + 0.5, c = calcula_cresta(px);
        if (y + 0.5 < c) return -1;
        // The peak this slope belongs to, and its crest running down and to the right.
        const punto* p = &picos[0];
        for (const punto& q : picos)
            if (std::abs(q.x - px) < std::abs(p->x - px)) p = &q;
        double arista =
            p->x + (y - p->y) * 0.55 + 3 * (calcula_ruido(0, y, 4, 0, semilla + 1) - 0.5);
        bool lit = px < arista;
        double bajada = (y - c) / 50;
        if (y - p->y < 7 + 3 * calcula_ruido(px, 0, 3, 0, semilla + 2) && p->y < 125)
            return int(k.luna[lit ? 5 : 3]);
        double t = (lit ? luz : luz - 0.3) - bajada * 0.4;
        return int(elige_tono_escalonado(k.montes, t, x, y, 2.0));
    });
}

// A pine against the sky: tiers of branches, lit on the left.
void dibuja_pino_silueta(lienzo& l, const colores_presentacion& k, double x, double base,
                         double alto) {
    pinta_zona(l, int(x - alto), int(base - alto - 1), int(x + alto), int(base + 1),
               [&](int px, int py) {
                   double v = (py + 0.5 - (base - alto)) / alto;
                   if (v < 0 || v > 1) return -1;
                   // Each tier widens downwards, then steps in.
                   double tramo = std::fmod(v * 4, 1.0);
                   double hw = alto * 0.34 * (0.25 + 0.75 * v) * (0.55 + 0.45 * tramo);
                   double u = px + 0.5 - x;
                   if (std::abs(u) > hw) return -1;
                   if (v > 0.92 && std::abs(u) > 1) return -1;
                   return int(k.colinas[u < -hw * 0.3 ? 3 : u < hw * 0.4 ? 2 : 1]);
               });
}

// The title screen: night sky, moon, mountains, the rocket climbing on its smoke, the title.
bool escribe_titulo(const std::string& carpeta, const colores_presentacion& k) {
    lienzo l(320, 200);
    pinta_zona(l, 0, 0, 319, 199, [&](int x, int y) {
        return int(elige_tono_escalonado(k.cielo, std::pow(y / 170.0, 1.3), x, y, 1.5));
    });
    siembra_estrellas(l, k, 99, 260);
    // The moon, with craters lit on their far rims.
    const double lx = 282, ly = 34, lr = 22;
    sombrea_cupula(l, lx, ly, lr, lr, k.luna, 0.05, 1.0);
    azar a(5);
    for (int i = 0; i < 9; ++i) {
        double ang = a.saca_real() * 2 * pi, d = std::sqrt(a.saca_real()) * (lr - 5);
        double x = lx + std::cos(ang) * d, y = ly + std::sin(ang) * d,
               r = 1.5 + a.saca_real() * 3.5;
        pinta_zona(
            l, int(x - r - 1), int(y - r - 1), int(x + r + 1), int(y + r + 1), [&](int px, int py) {
                double u = (px + 0.5 - x) / r, v = (py + 0.5 - y) / r, dd = u * u + v * v;
                if (dd > 1) return -1;
                double mx = (px + 0.5 - lx) / lr, my = (py + 0.5 - ly) / lr;
                double base = ilumina(mx, my, std::sqrt(std::max(0.0, 1 - mx * mx - my * my)));
                double t = base - 0.22 + (u + v > 0.6 ? 0.35 : 0);
                return int(elige_tono_escalonado(k.luna, t, px, py));
            });
    }
    perfila(l, k.cielo[0]);
    dibuja_sierra(l, k,
                  {{-8, 128},
                   {34, 112},
                   {80, 126},
                   {118, 108},
                   {205, 114},
                   {248, 100},
                   {292, 122},
                   {330, 110}},
                  0.62, 11);
    dibuja_sierra(l, k, {{-4, 146}, {52, 134}, {104, 148}, {226, 140}, {270, 130}, {326, 146}}, 0.3,
                  12);
    // The smoke trail from the launch site behind the hills up to the rocket.
    azar humo(77);
    std::vector<nube> estela;
    for (int i = 0; i < 6; ++i) {
        double v = i / 5.0;
        agrega_bullon(estela, humo, 160 + 3 * std::sin(i * 1.7), 158 + v * 20, 7 + v * 8, 5 + i);
    }
    for (double x : {124.0, 142.0, 178.0, 196.0}) agrega_bullon(estela, humo, x, 181, 13, 8);
    dibuja_humo(l, k, estela, 160, 150);
    dibuja_llama(l, k, 160, 92 + 0.5 * 101, 20, 8);
    dibuja_cohete(l, k, 160, 92, 0.5);
    // Near hills in silhouette, with pines.
    auto calcula_loma = [](double x) {
        double c = 182 - 9 * std::sin(x * 0.021 + 1.0) - 4 * std::sin(x * 0.057);
        return std::abs(x - 160) < 56 ? c + (56 - std::abs(x - 160)) * 0.25 : c;
    };
    pinta_zona(l, 0, 150, 319, 199, [&](int x, int y) {
        double c = calcula_loma(x + 0.5);
        if (y < c) return -1;
        return int(elige_tono_escalonado(k.colinas, 0.5 - (y - c) / 26, x, y));
    });
    for (int i = 0; i < 30; ++i) {
        double x = 4 + i * 10.7 + 3 * std::sin(i * 2.7);
        if (std::abs(x - 160) < 58) continue;
        double base = calcula_loma(x) + 3, alto = 12 + 8 * std::abs(std::sin(i * 1.9));
        dibuja_pino_silueta(l, k, x, base, alto);
    }
    // The title, its subtitle and the prompt.
    lienzo titulo = dibuja_rotulo(k, "RAYO", 3, k.oro, k.rojo, 4);
    superpone(l, titulo, 160 - titulo.ancho / 2, 10);
    lienzo sub = dibuja_rotulo(k, "EL COHETE DEL VALLE", 1, k.casco, k.tela, 2);
    superpone(l, sub, 160 - sub.ancho / 2, 76);
    // The prompt on a small plate.
    const std::string aviso = "PULSA UNA TECLA";
    int an = mide_texto(aviso) + 12, x0 = 160 - an / 2, y0 = 184;
    lienzo placa(an, 13);
    pinta_zona(placa, 0, 0, an - 1, 12, [&](int x, int y) {
        bool esquina = (x == 0 || x == an - 1) && (y == 0 || y == 12);
        if (esquina) return -1;
        if (y == 0 || x == 0) return int(k.oro[4]);
        if (y == 12 || x == an - 1) return int(k.oro[1]);
        return int(k.tela[y < 6 ? 2 : 1]);
    });
    perfila(placa, k.perfil);
    superpone(l, placa, x0, y0);
    escribe_texto(l, aviso, x0 + 6, y0 + 3, k.estrella[3], k.perfil);
    return escribe_pcx(carpeta + "/pres2.pcx", l, k.p);
}

}  // namespace

bool genera_presentacion(const std::string& carpeta) {
    const colores_presentacion& k = prepara_colores();
    bool bien = escribe_hoja(carpeta, k);
    return escribe_titulo(carpeta, k) && bien;
}

}  // namespace datos
