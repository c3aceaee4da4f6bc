// The VGA: the DAC and its ports, the display timing seen at the input status port, mode sets
// with their default palettes, and the scan-out of each refresh through the DAC.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pc/captura.h"
#include "pc/fuente.h"
#include "pc/maquina.h"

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

void tabla_colores(uint32_t tabla[256]) {
    const estado_vga& v = la_maquina().vga;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = v.dac[i & v.mascara];
        tabla[i] = 0xFF000000u | (uint32_t(componente_8bits(c[0])) << 16) |
                   (uint32_t(componente_8bits(c[1])) << 8) | componente_8bits(c[2]);
    }
}

namespace {

// Draws the text page into DAC indices, 8 x 16 dots a character.
void escanea_texto(uint8_t* destino) {
    maquina& m = la_maquina();
    const uint8_t* bda = &m.memoria[0x400];
    uint16_t inicio = uint16_t(bda[0x4E] | (bda[0x4F] << 8));
    const uint8_t* texto = &m.memoria[0xB8000 + inicio];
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
    uint8_t pagina = bda[0x62] & 7;
    uint8_t ccol = bda[0x50 + 2 * pagina], cfila = bda[0x51 + 2 * pagina];
    uint8_t inicio_c = bda[0x61], fin_c = bda[0x60];
    if ((inicio_c & 0x20) || cfila >= 25 || ccol >= 80 || (m.refresco / 8) % 2) return;
    uint8_t atr = texto[2 * (cfila * 80 + ccol) + 1];
    uint8_t color = atributo_a_dac[atr & 15];
    int desde = (inicio_c & 0x1F) * 2 + 1, hasta = (fin_c & 0x1F) * 2 + 1;
    for (int y = desde; y <= hasta && y < 16; ++y)
        std::memset(destino + (cfila * 16 + y) * 640 + ccol * 8, color, 8);
}

}  // namespace

void inicia_vga() { la_maquina().vga = estado_vga{}; }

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

uint8_t vga_lee_puerto(uint16_t puerto) {
    estado_vga& v = la_maquina().vga;
    switch (puerto) {
        case 0x3DA: return vga_estado_entrada(la_maquina().ahora);
        case 0x3C6: return v.mascara;
        case 0x3C7: return v.leyendo ? 3 : 0;
        case 0x3C8: return v.indice_escritura;
        case 0x3C9: {
            uint8_t c = v.dac[v.indice_lectura][v.componente_lectura];
            if (++v.componente_lectura == 3) {
                v.componente_lectura = 0;
                ++v.indice_lectura;
            }
            return c;
        }
        default: return 0xFF;
    }
}

void vga_escribe_puerto(uint16_t puerto, uint8_t valor) {
    estado_vga& v = la_maquina().vga;
    switch (puerto) {
        case 0x3C6: v.mascara = valor; break;
        case 0x3C7:  // read index; writing goes on at the register after it
            v.indice_lectura = valor;
            v.indice_escritura = uint8_t(valor + 1);
            v.componente_lectura = v.componente_escritura = 0;
            v.leyendo = true;
            break;
        case 0x3C8:  // write index; reading goes on at the register before it
            v.indice_escritura = valor;
            v.indice_lectura = uint8_t(valor - 1);
            v.componente_lectura = v.componente_escritura = 0;
            v.leyendo = false;
            break;
        case 0x3C9:
            v.pendiente[v.componente_escritura] = valor & 0x3F;  // the DAC keeps 6 bits
            if (++v.componente_escritura == 3) {
                v.componente_escritura = 0;
                std::memcpy(v.dac[v.indice_escritura], v.pendiente, 3);
                ++v.indice_escritura;
            }
            break;
        default: break;
    }
}

void vga_fija_modo(uint8_t modo_al) {
    maquina& m = la_maquina();
    bool limpia = !(modo_al & 0x80);
    uint8_t modo = modo_al & 0x7F;
    if (!modo_texto(modo) && modo != 0x13) return;  // a mode this adapter does not offer
    if (modo == 7) return;                          // monochrome needs a monochrome monitor
    estado_vga& v = m.vga;
    v.modo = modo;
    v.mascara = 0xFF;
    v.pagina = 0;
    uint8_t* bda = &m.memoria[0x400];
    bda[0x49] = modo;
    std::memset(bda + 0x4E, 0, 2);   // page start
    std::memset(bda + 0x50, 0, 16);  // cursor positions
    bda[0x62] = 0;
    if (modo == 0x13) {
        paleta_modo_19(v.dac);
        if (limpia) std::memset(&m.memoria[0xA0000], 0, 0x10000);
        bda[0x4A] = 40;
        bda[0x4C] = 0x00, bda[0x4D] = 0xFA;  // 64000 bytes a page
        bda[0x84] = 24, bda[0x85] = 8;
    } else {
        paleta_texto(v.dac);
        if (limpia) {
            for (uint32_t i = 0; i < 0x8000; i += 2) {
                m.memoria[0xB8000 + i] = ' ';
                m.memoria[0xB8001 + i] = 0x07;
            }
        }
        bda[0x4A] = 80;
        bda[0x4C] = 0x00, bda[0x4D] = 0x10;  // 4096 bytes a page
        bda[0x60] = 0x07, bda[0x61] = 0x06;  // cursor lines 6 to 7 of 8
        bda[0x84] = 24, bda[0x85] = 16;
    }
}

void vga_escanea_indices(std::vector<uint8_t>& indices, int& ancho, int& alto) {
    maquina& m = la_maquina();
    if (m.vga.modo == 0x13) {
        ancho = 320, alto = 200;
        indices.assign(&m.memoria[0xA0000], &m.memoria[0xA0000] + 64000);
    } else {
        ancho = 640, alto = 400;
        indices.resize(640 * 400);
        escanea_texto(indices.data());
    }
    dibuja_cursor(indices.data(), ancho, alto);
}

void vga_escanea(imagen_host& imagen) {
    maquina& m = la_maquina();
    uint32_t tabla[256];
    tabla_colores(tabla);
    if (m.vga.modo == 0x13 && !cursor_visible()) {
        imagen.ancho = 320, imagen.alto = 200;
        imagen.pixeles.resize(64000);
        escanea_a_color(&m.memoria[0xA0000], 64000, tabla, imagen.pixeles.data());
    } else if (m.vga.modo == 0x13) {
        std::vector<uint8_t>& indices = m.indices_texto;
        indices.assign(&m.memoria[0xA0000], &m.memoria[0xA0000] + 64000);
        dibuja_cursor(indices.data(), 320, 200);
        imagen.ancho = 320, imagen.alto = 200;
        imagen.pixeles.resize(64000);
        escanea_a_color(indices.data(), 64000, tabla, imagen.pixeles.data());
    } else {
        std::vector<uint8_t>& indices = m.indices_texto;
        indices.resize(640 * 400);
        escanea_texto(indices.data());
        dibuja_cursor(indices.data(), 640, 400);
        imagen.ancho = 640, imagen.alto = 400;
        imagen.pixeles.resize(640 * 400);
        escanea_a_color(indices.data(), indices.size(), tabla, imagen.pixeles.data());
    }
}

void escanea_a_color(const uint8_t* indices, size_t n, const uint32_t tabla[256],
                     uint32_t* destino) {
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels gathered into one 16-byte store, four indices read at a time: a quarter of
    // the stores of the plain loop and 0.8 x its time. AVX2's gather measured slower than both.
    auto cuatro = [tabla](uint32_t x) {
        __m128i a = _mm_cvtsi32_si128(int(tabla[x & 0xFF]));
        __m128i b = _mm_cvtsi32_si128(int(tabla[(x >> 8) & 0xFF]));
        __m128i c = _mm_cvtsi32_si128(int(tabla[(x >> 16) & 0xFF]));
        __m128i d = _mm_cvtsi32_si128(int(tabla[x >> 24]));
        return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
    };
    for (; i + 16 <= n; i += 16) {
        uint32_t x[4];
        std::memcpy(x, indices + i, sizeof x);
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i + 4 * k), cuatro(x[k]));
    }
#endif
    for (; i < n; ++i) destino[i] = tabla[indices[i]];
}

}  // namespace pc
