// The VGA: the DAC and its ports, the display timing seen at the input status port, mode sets
// with their default palettes, and the scan-out of each refresh through the DAC.
#include "pc/hardware/vga.h"

#include <cstring>

#include "pc/fuente.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// Moments of a frame, in dots from the start of the vertical retrace. Mode 19 counts 449
// lines; blanking runs from line 406 to 441 and the retrace from 412 to 414.
constexpr int64_t puntos_retrazo = 2 * 800;
constexpr int64_t puntos_fin_borrado = 29 * 800;
constexpr int64_t puntos_inicio_borrado = (449 - 6) * 800;
constexpr int64_t ns_de_puntos(int64_t puntos) { return puntos * 40000 / 1007; }

// The refresh whose retrace began at or before `momento`.
int64_t refresco_de(int64_t momento) {
    int64_t k = refrescos_en(momento);
    while (momento_refresco(k + 1) <= momento) ++k;
    while (k > 0 && momento_refresco(k) > momento) --k;
    return k;
}

// The 256-colour mode's default palette: the 16 CGA colours, 16 greys, then nine rings of 24
// hues (three saturations at each of three intensities), then 8 blacks.
void paleta_modo_19(uint8_t dac[256][3]) {
    static const uint8_t cga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static const uint8_t grises[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static const uint8_t niveles[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    std::memcpy(dac, cga, sizeof cga);
    for (int i = 0; i < 16; ++i) dac[16 + i][0] = dac[16 + i][1] = dac[16 + i][2] = grises[i];
    for (int anillo = 0; anillo < 9; ++anillo) {
        const uint8_t* l = niveles[anillo];
        for (int h = 0; h < 24; ++h) {
            // Blue to magenta to red to yellow to green to cyan and back to blue: one
            // component at a time rises or falls through the ring's five levels.
            int paso = h % 4;
            uint8_t r, g, b;
            switch (h / 4) {
                case 0: r = l[paso], g = l[0], b = l[4]; break;
                case 1: r = l[4], g = l[0], b = l[4 - paso]; break;
                case 2: r = l[4], g = l[paso], b = l[0]; break;
                case 3: r = l[4 - paso], g = l[4], b = l[0]; break;
                case 4: r = l[0], g = l[4], b = l[paso]; break;
                default: r = l[0], g = l[4 - paso], b = l[4]; break;
            }
            uint8_t* c = dac[32 + anillo * 24 + h];
            c[0] = r, c[1] = g, c[2] = b;
        }
    }
    for (int i = 248; i < 256; ++i) dac[i][0] = dac[i][1] = dac[i][2] = 0;
}

// Text modes load the 64 EGA colours: bits 0-2 are blue, green, red at 2/3, bits 3-5 the same
// at 1/3. The other registers are cleared.
void paleta_texto(uint8_t dac[256][3]) {
    std::memset(dac, 0, 256 * 3);
    for (int i = 0; i < 64; ++i) {
        dac[i][0] = uint8_t(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1));
        dac[i][1] = uint8_t(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1));
        dac[i][2] = uint8_t(42 * (i & 1) + 21 * ((i >> 3) & 1));
    }
}

// The attribute controller's default map from the 16 text colours to DAC registers.
constexpr uint8_t atributo_a_dac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

bool modo_texto(uint8_t modo) { return modo <= 3 || modo == 7; }

}  // namespace

namespace {

// Draws the text page into DAC indices, 8 x 16 dots a character.
void escanea_texto(uint8_t* destino) {
    maquina& m = la_maquina();
    const uint8_t* texto = &m.memoria[mapa::texto + lee_palabra_bda(bda::inicio_pagina)];
    bool parpadeo_visible = (m.refresco / 16) % 2 == 0;
    for (int fila = 0; fila < 25; ++fila) {
        for (int col = 0; col < 80; ++col) {
            uint8_t car = texto[2 * (fila * 80 + col)];
            uint8_t atr = texto[2 * (fila * 80 + col) + 1];
            uint8_t fondo = atributo_a_dac[(atr >> 4) & 7];
            uint8_t frente = atributo_a_dac[atr & 15];
            if ((atr & 0x80) && !parpadeo_visible) frente = fondo;
            for (int y = 0; y < 16; ++y) {
                uint8_t bits = fuente_8x16[car][y];
                uint8_t* p = destino + (fila * 16 + y) * 640 + col * 8;
                for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? frente : fondo;
            }
        }
    }
    // The cursor: an underline in the character's colour, blinking every 16 refreshes.
    uint8_t pagina = lee_bda(bda::pagina) & 7;
    uint8_t ccol = lee_bda(uint16_t(bda::cursores + 2 * pagina));
    uint8_t cfila = lee_bda(uint16_t(bda::cursores + 2 * pagina + 1));
    uint8_t inicio_c = lee_bda(bda::inicio_cursor), fin_c = lee_bda(bda::fin_cursor);
    if ((inicio_c & 0x20) || cfila >= 25 || ccol >= 80 || (m.refresco / 8) % 2) return;
    uint8_t atr = texto[2 * (cfila * 80 + ccol) + 1];
    uint8_t color = atributo_a_dac[atr & 15];
    int desde = (inicio_c & 0x1F) * 2 + 1, hasta = (fin_c & 0x1F) * 2 + 1;
    for (int y = desde; y <= hasta && y < 16; ++y)
        std::memset(destino + (cfila * 16 + y) * 640 + ccol * 8, color, 8);
}

}  // namespace

uint8_t vga_estado_entrada(int64_t momento) {
    int64_t inicio = momento_refresco(refresco_de(momento));
    int64_t rel = momento - inicio;
    uint8_t v = 0;
    if (rel < ns_de_puntos(puntos_retrazo)) v |= 0x08;
    if (rel < ns_de_puntos(puntos_fin_borrado) || rel >= ns_de_puntos(puntos_inicio_borrado))
        v |= 0x01;  // display disabled (only vertical blanking is shown here)
    return v;
}

int64_t vga_proximo_cambio(int64_t momento) {
    int64_t k = refresco_de(momento);
    int64_t inicio = momento_refresco(k);
    for (int64_t puntos : {puntos_retrazo, puntos_fin_borrado, puntos_inicio_borrado}) {
        int64_t t = inicio + ns_de_puntos(puntos);
        if (t > momento) return t;
    }
    return momento_refresco(k + 1);
}

uint8_t estado_vga::lee(uint16_t puerto) {
    switch (puerto) {
        case 0x3DA: return vga_estado_entrada(la_maquina().ahora);
        case 0x3C6: return mascara;
        case 0x3C7: return leyendo ? 3 : 0;
        case 0x3C8: return indice_escritura;
        case 0x3C9: {
            uint8_t c = dac[indice_lectura][componente_lectura];
            if (++componente_lectura == 3) {
                componente_lectura = 0;
                ++indice_lectura;
            }
            return c;
        }
        default: return 0xFF;
    }
}

void estado_vga::escribe(uint16_t puerto, uint8_t valor) {
    switch (puerto) {
        case 0x3C6:
            mascara = valor;
            tocado = true;
            break;
        case 0x3C7:  // read index; writing goes on at the register after it
            indice_lectura = valor;
            indice_escritura = uint8_t(valor + 1);
            componente_lectura = componente_escritura = 0;
            leyendo = true;
            break;
        case 0x3C8:  // write index; reading goes on at the register before it
            indice_escritura = valor;
            indice_lectura = uint8_t(valor - 1);
            componente_lectura = componente_escritura = 0;
            leyendo = false;
            break;
        case 0x3C9:
            pendiente[componente_escritura] = valor & 0x3F;  // the DAC keeps 6 bits
            if (++componente_escritura == 3) {
                componente_escritura = 0;
                std::memcpy(dac[indice_escritura], pendiente, 3);
                ++indice_escritura;
                tocado = true;
            }
            break;
        default: break;
    }
}

int64_t estado_vga::cambio(uint16_t, int64_t momento) { return vga_proximo_cambio(momento); }

estado_vga::estado_vga() {
    registra_puertos(*this, 0x3C0, 0x3CF);
    registra_puertos(*this, 0x3DA, 0x3DA, {.sondeo = true});
    la_maquina().pantalla = this;
    fija_modo(3);
}

void estado_vga::fija_modo(uint8_t modo_al) {
    maquina& m = la_maquina();
    bool limpia = !(modo_al & 0x80);
    uint8_t nuevo = modo_al & 0x7F;
    if (!modo_texto(nuevo) && nuevo != 0x13) return;  // a mode this adapter does not offer
    if (nuevo == 7) return;                           // monochrome needs a monochrome monitor
    modo = nuevo;
    mascara = 0xFF;
    tocado = true;
    pagina = 0;
    pon_bda(bda::modo_video, modo);
    pon_palabra_bda(bda::inicio_pagina, 0);
    std::memset(datos_bios() + bda::cursores, 0, 16);
    pon_bda(bda::pagina, 0);
    if (modo == 0x13) {
        paleta_modo_19(dac);
        if (limpia) std::memset(&m.memoria[mapa::video], 0, mapa::tam_video);
        pon_palabra_bda(bda::columnas, 40);
        pon_palabra_bda(bda::tamano_pagina, 64000);
        pon_bda(bda::ultima_fila, 24);
        pon_palabra_bda(bda::alto_caracter, 8);
    } else {
        paleta_texto(dac);
        if (limpia) {
            for (uint32_t i = 0; i < mapa::tam_texto; i += 2) {
                m.memoria[mapa::texto + i] = ' ';
                m.memoria[mapa::texto + i + 1] = 0x07;
            }
        }
        pon_palabra_bda(bda::columnas, 80);
        pon_palabra_bda(bda::tamano_pagina, 4096);
        pon_bda(bda::fin_cursor, 7), pon_bda(bda::inicio_cursor, 6);  // lines 6 to 7 of 8
        pon_bda(bda::ultima_fila, 24);
        pon_palabra_bda(bda::alto_caracter, 16);
    }
}

void estado_vga::escanea(int64_t k, cuadro& c) {
    maquina& m = la_maquina();
    bool texto = modo != 0x13;
    // The text screen's cursor blinks every 8 refreshes and blinking characters every 16.
    uint8_t fase = uint8_t(texto ? (k / 8) % 4 : 0);
    if (fase != fase_texto) fase_texto = fase, tocado = true;
    if (tocado || m.tocado) ++generacion_, tocado = m.tocado = false;
    c.refresco = k;
    c.ancho = texto ? 640 : 320;
    c.alto = texto ? 400 : 200;
    for (int i = 0; i < 256; ++i) std::memcpy(c.dac[i], dac[i & mascara], 3);
    bool con_cursor = cursor && cursor->visible();
    if (!texto && !con_cursor) {
        c.indices = &m.memoria[mapa::video];  // the frame buffer as it stands
        return;
    }
    if (generacion_dibujo != generacion_) {
        dibujo.resize(size_t(c.ancho) * size_t(c.alto));
        if (texto)
            escanea_texto(dibujo.data());
        else
            std::memcpy(dibujo.data(), &m.memoria[mapa::video], 64000);
        if (con_cursor) cursor->dibuja(dibujo.data(), c.ancho, c.alto);
        generacion_dibujo = generacion_;
    }
    c.indices = dibujo.data();
}

// A character shows when its colour, through the DAC, is not its background's: text faded
// out is no message.
bool estado_vga::muestra_texto() const {
    maquina& m = la_maquina();
    if (modo == 0x13) return false;
    const uint8_t* texto = &m.memoria[mapa::texto + lee_palabra_bda(bda::inicio_pagina)];
    for (int i = 0; i < 80 * 25; ++i) {
        uint8_t car = texto[2 * i], atr = texto[2 * i + 1];
        const uint8_t* fondo = dac[atributo_a_dac[(atr >> 4) & 7] & mascara];
        const uint8_t* frente = dac[atributo_a_dac[atr & 15] & mascara];
        if (car != ' ' && car != 0 && std::memcmp(fondo, frente, 3) != 0) return true;
    }
    return false;
}

estado_vga& vga() { return busca_dispositivo<estado_vga>(); }

void vga_toca() { la_maquina().tocado = true; }

void vga_escanea_indices(std::vector<uint8_t>& indices, int& ancho, int& alto) {
    cuadro c;
    vga().escanea(la_maquina().refresco, c);
    ancho = c.ancho, alto = c.alto;
    indices.assign(c.indices, c.indices + size_t(ancho) * size_t(alto));
}

}  // namespace pc
