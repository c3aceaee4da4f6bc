// The palette: single DAC registers, the saved palette, the fades and the grey toggle. brol1's
// fades compute each step in a work palette and send it right after a retrace begins, one step
// a frame; brol2's work register by register, paced by the port traffic and `delay`.
#include "graficos/graficos.h"
#include "graficos/interno.h"

uint8_t* paleta_antigua;
uint8_t activado;

namespace {

const bool colocados = (pc::registra_estatico(&paleta_antigua, 768),
                        pc::registra_reinicio(&activado, sizeof activado), true);

constexpr uint16_t indice_escritura = 0x3C8, indice_lectura = 0x3C7, datos_dac = 0x3C9;

// Loads or reads all 256 registers through the video BIOS's block services.
void bloque_dac(uint16_t servicio, uint8_t* tabla) {
    uint32_t lejana = pc::direccion_lejana(tabla);
    pc::registros r;
    r.ax = servicio;
    r.bx = 0;
    r.cx = 256;
    r.es = uint16_t(lejana >> 16);
    r.dx = uint16_t(lejana);
    pc::interrupcion(0x10, r);
}

#ifdef GRAFICOS_BROL1
uint8_t* toma_paleta_de_trabajo() {
    auto* trabajo = static_cast<uint8_t*>(toma_bloque(768));
    if (!trabajo) detiene(true, "No hay memoria para hacer el fundido.");
    return trabajo;
}

// One step of a fade: the index once, then all 768 bytes right after a retrace begins.
void envia_paso(const uint8_t* trabajo) {
    pc::escribe_puerto(indice_escritura, 0);
    espera_retrazo();
    for (int i = 0; i < 768; ++i) pc::escribe_puerto(datos_dac, trabajo[i]);
}
#endif

}  // namespace

void remapea_color(uint8_t color, uint8_t rojo, uint8_t verde, uint8_t azul) {
    pc::escribe_puerto(indice_escritura, color);
    pc::escribe_puerto(datos_dac, rojo);
    pc::escribe_puerto(datos_dac, verde);
    pc::escribe_puerto(datos_dac, azul);
}

void saca_color(uint8_t color, uint8_t* rojo, uint8_t* verde, uint8_t* azul) {
    pc::escribe_puerto(indice_lectura, color);
    *rojo = pc::lee_puerto(datos_dac);
    *verde = pc::lee_puerto(datos_dac);
    *azul = pc::lee_puerto(datos_dac);
}

void gris(int8_t modo) {
    if (modo == 0 && activado == 0) {
        bloque_dac(0x1017, paleta_antigua);
        pc::registros r;
        r.ax = 0x101B;
        r.bx = 0;
        r.cx = 256;
        pc::interrupcion(0x10, r);
        activado = uint8_t(~activado);
    } else if (modo == 1 && activado != 0) {
        bloque_dac(0x1012, paleta_antigua);
        activado = uint8_t(~activado);
    }
}

void fundido() {
#ifdef GRAFICOS_BROL1
    uint8_t* trabajo = toma_paleta_de_trabajo();
    for (int c = 0; c < 256; ++c) {
        uint8_t* p = paleta_antigua + 3 * c;
        saca_color(uint8_t(c), p, p + 1, p + 2);
        for (int k = 0; k < 3; ++k) trabajo[3 * c + k] = p[k];
    }
    for (int paso = 0; paso < 64; ++paso) {
        for (int i = 0; i < 768; ++i)
            if (trabajo[i] > 0) --trabajo[i];
        envia_paso(trabajo);
    }
    pc::libera_memoria(trabajo);
#else
    for (int c = 0; c < 256; ++c) {
        uint8_t* p = paleta_antigua + 3 * c;
        saca_color(uint8_t(c), p, p + 1, p + 2);
    }
    for (int paso = 0; paso < 64; ++paso) {
        for (int c = 0; c < 256; ++c) {
            uint8_t rgb[3];
            saca_color(uint8_t(c), rgb, rgb + 1, rgb + 2);
            for (uint8_t& v : rgb)
                if (v) --v;
            remapea_color(uint8_t(c), rgb[0], rgb[1], rgb[2]);
        }
        pc::delay(10);
    }
#endif
}

#ifdef GRAFICOS_BROL1
void fundido_entrada() {
    uint8_t* trabajo = toma_paleta_de_trabajo();
    for (int c = 0; c < 256; ++c)
        saca_color(uint8_t(c), trabajo + 3 * c, trabajo + 3 * c + 1, trabajo + 3 * c + 2);
    for (int paso = 0; paso < 64; ++paso) {
        for (int i = 0; i < 768; ++i)
            if (paleta_antigua[i] > trabajo[i]) ++trabajo[i];
        envia_paso(trabajo);
    }
    pc::libera_memoria(trabajo);
}
#endif

void efecto1() {
#ifdef GRAFICOS_BROL1
    uint8_t* trabajo = toma_paleta_de_trabajo();
    for (int c = 0; c < 256; ++c) {
        trabajo[3 * c] = trabajo[3 * c + 1] = trabajo[3 * c + 2] = 63;
        remapea_color(uint8_t(c), 63, 63, 63);
    }
    for (int paso = 0; paso < 64; ++paso) {
        for (int i = 0; i < 768; ++i)
            if (trabajo[i] > paleta_antigua[i]) --trabajo[i];
        envia_paso(trabajo);
    }
    pc::libera_memoria(trabajo);
#else
    // This copy aims at the colours that were showing when it began.
    for (int c = 0; c < 256; ++c) {
        uint8_t* p = paleta_antigua + 3 * c;
        saca_color(uint8_t(c), p, p + 1, p + 2);
        remapea_color(uint8_t(c), 63, 63, 63);
    }
    for (int paso = 0; paso < 64; ++paso) {
        for (int c = 0; c < 256; ++c) {
            uint8_t rgb[3];
            saca_color(uint8_t(c), rgb, rgb + 1, rgb + 2);
            for (int k = 0; k < 3; ++k)
                if (rgb[k] != paleta_antigua[3 * c + k]) --rgb[k];
            remapea_color(uint8_t(c), rgb[0], rgb[1], rgb[2]);
            pc::delay(0);
        }
    }
#endif
}

void restaura_paleta() {
    for (int c = 0; c < 256; ++c) {
#ifdef GRAFICOS_BROL1
        espera_retrazo();
#endif
        const uint8_t* p = paleta_antigua + 3 * c;
        remapea_color(uint8_t(c), p[0], p[1], p[2]);
    }
}

#ifdef GRAFICOS_BROL1
void pon_paleta() {
    auto* bloque = static_cast<uint8_t*>(toma_bloque(768));
    if (!bloque) detiene(true, "No hay memoria para hacer el fundido.");
    for (int i = 0; i < 768; ++i) bloque[i] = paleta_antigua[i];
    espera_retrazo();
    bloque_dac(0x1012, bloque);
    pc::libera_memoria(bloque);
}
#endif
