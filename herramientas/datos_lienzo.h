// Drawing kit for genera_datos: an indexed canvas, palettes of 6-bit colours, shading ramps with
// ordered dithering, a few primitives, a small font, and the PCX and DGD writers.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datos {

// 0-63 each, as the VGA DAC takes them.
struct color {
    int r = 0, g = 0, b = 0;
};

struct paleta {
    std::array<color, 256> c{};
    // Shadow cast on a colour: a darker step of its own ramp.
    std::array<uint8_t, 256> sombra{};
    paleta();
};

// Palette indices from dark to light.
using rampa = std::vector<uint8_t>;

// Gives consecutive entries from `primero` the colours listed and makes them a ramp.
rampa pon_rampa(paleta& p, int primero, const std::vector<color>& colores);
// Links the entries of an already coloured ramp so that a cast shadow darkens by `pasos`.
void enlaza_sombras(paleta& p, const rampa& r, int pasos);
// Fills entries never used with a grey ramp, so that every entry has a meaning.
void completa_paleta(paleta& p, const std::vector<bool>& usadas);

struct lienzo {
    int ancho = 0, alto = 0;
    std::vector<uint8_t> px;
    lienzo() = default;
    lienzo(int an, int al, uint8_t fondo = 0)
        : ancho(an), alto(al), px(size_t(an) * size_t(al), fondo) {}
    bool esta_dentro(int x, int y) const { return x >= 0 && y >= 0 && x < ancho && y < alto; }
    uint8_t lee(int x, int y) const {
        return esta_dentro(x, y) ? px[size_t(y) * size_t(ancho) + size_t(x)] : 0;
    }
    void pon(int x, int y, uint8_t c) {
        if (esta_dentro(x, y)) px[size_t(y) * size_t(ancho) + size_t(x)] = c;
    }
};

// Ordered dithering: true when a level with fractional part `f` rounds up at (x, y).
bool sube_tramado(double f, int x, int y);
// The ramp's colour for a light level t (0 dark, 1 light), dithered between steps.
uint8_t elige_tono(const rampa& r, double t, int x, int y);
// The same in flat steps with a narrow dithered band between them (wider as `dureza` drops).
uint8_t elige_tono_escalonado(const rampa& r, double t, int x, int y, double dureza = 3.0);

// Light from the top left and a little from the front: the direction towards it.
struct luz {
    double x = -0.55, y = -0.62, z = 0.56;
};
double ilumina(double nx, double ny, double nz);

void rellena_rectangulo(lienzo& l, int x, int y, int an, int al, uint8_t c);
void dibuja_linea(lienzo& l, int x0, int y0, int x1, int y1, uint8_t c);
void rellena_elipse(lienzo& l, double cx, double cy, double rx, double ry, uint8_t c);
// A dome lit from the top left, shaded along the ramp; `minimo` and `maximo` bound its levels.
void sombrea_cupula(lienzo& l, double cx, double cy, double rx, double ry, const rampa& r,
                    double minimo = 0.0, double maximo = 1.0);

struct punto {
    double x, y;
};
bool dentro_poligono(const std::vector<punto>& p, double x, double y);
void rellena_poligono(lienzo& l, const std::vector<punto>& p, uint8_t c);

// Calls f(x, y) over a box; f returns the colour to put or -1 to leave the pixel.
template <class F>
void pinta_zona(lienzo& l, int x0, int y0, int x1, int y1, F f) {
    for (int y = std::max(y0, 0); y <= std::min(y1, l.alto - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, l.ancho - 1); ++x) {
            int c = f(x, y);
            if (c >= 0) l.px[size_t(y) * size_t(l.ancho) + size_t(x)] = uint8_t(c);
        }
}

// Darkens with the palette's shadow links wherever the mask is non-zero, its corner at (x, y).
void proyecta_sombra(lienzo& l, const lienzo& mascara, int x, int y, const paleta& p);
// A dark line around the non-zero pixels (4 neighbours, or 8 with `diagonales`).
void perfila(lienzo& l, uint8_t c, bool diagonales = false);
// Copies the non-zero pixels of `o` with its corner at (x, y).
void superpone(lienzo& d, const lienzo& o, int x, int y);
lienzo recorta(const lienzo& l, int x, int y, int an, int al);
lienzo gira_180(const lienzo& l);
lienzo voltea_vertical(const lienzo& l);
// Doubles a two-colour picture smoothing its diagonals (Scale2x), for big lettering.
lienzo amplia_suave(const lienzo& l);

// Text in a 5 x 7 font (capitals, Ñ, digits, ¡! ¿? and a few signs), UTF-8; 6 pixels a letter.
int mide_texto(const std::string& s);
// The text as a mask of 1s, `pasadas` times smoothed and doubled.
lienzo enmascara_texto(const std::string& s, int pasadas = 0);
void escribe_texto(lienzo& l, const std::string& s, int x, int y, uint8_t c, int sombra = -1);

// Value noise in 0-1 on a lattice of `celda` pixels, repeating every `periodo` pixels downwards
// (a multiple of `celda`; 0 for none).
double calcula_ruido(double x, double y, int celda, int periodo, uint32_t semilla);
uint32_t mezcla(uint32_t a, uint32_t b, uint32_t c);

// Xorshift, so that every run draws the same.
struct azar {
    uint32_t s;
    explicit azar(uint32_t semilla) : s(semilla ? semilla : 1) {}
    uint32_t saca() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int saca_entre(int a, int b) { return a + int(saca() % uint32_t(b - a + 1)); }
    double saca_real() { return (saca() >> 8) / double(1 << 24); }
};

// A file of the generated data, whole or not at all through the output helper; a failure is
// told on standard error, naming the file.
bool guarda_fichero(const std::string& ruta, std::string_view bytes);
// A 320 x 200 canvas as a standard PCX (false for another size, or when it cannot be written).
bool escribe_pcx(const std::string& ruta, const lienzo& l, const paleta& p);
bool escribe_dgd(const std::string& ruta, const lienzo& l);

}  // namespace datos
