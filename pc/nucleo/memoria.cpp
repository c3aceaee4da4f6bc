// The real-mode address space: byte and word access, block copies, and the heap arena.
#include <algorithm>
#include <cstring>

#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

bool es_video(uint32_t dir) { return dir >= mapa::video && dir < mapa::fin_video; }

// The BIOS data area's video part (mode, page, cursor): what the text screen shows.
bool es_video_bios(uint32_t dir, uint32_t n) {
    return dir < mapa::datos_bios + bda::fin_video &&
           dir + n > mapa::datos_bios + bda::inicio_video;
}

// A block copy through the video window runs at bus speed, so a refresh that falls inside it
// sees the bytes copied so far, as a monitor would.
template <typename Paso>
void copia_por_tramos(uint16_t segmento, uint16_t desplazamiento, uint32_t n, Paso paso) {
    maquina& m = la_maquina();
    uint32_t hecho = 0;
    while (hecho < n) {
        uint32_t tramo = n - hecho;
        uint16_t off = uint16_t(desplazamiento + hecho);
        tramo = std::min<uint32_t>(tramo, 0x10000u - off);  // the offset wraps at 64 KB
        uint32_t dir = lineal(segmento, off);
        bool video = es_video(dir);
        if (video) {
            int64_t margen = std::max<int64_t>(m.proximo - m.ahora, 1);
            tramo = uint32_t(
                std::min<int64_t>(tramo, (margen + coste_byte_video - 1) / coste_byte_video));
        }
        paso(dir, hecho, tramo);
        if (video) avanza(int64_t(tramo) * coste_byte_video);
        hecho += tramo;
    }
}

// How many accesses in a row can go with no interrupt and no event coming in between: none
// while an interrupt waits to be taken; in the video window, those that end before the next
// event; elsewhere, any number, as they take no bus time.
int64_t accesos_sin_eventos(const maquina& m, bool video) {
    if (m.interrupciones && m.pic->pedida()) return 0;
    if (!video) return INT64_MAX;
    int64_t margen = m.proximo - m.ahora;
    return margen > 0 ? (margen - 1) / coste_byte_video : 0;
}

// A loop of escribe_memoria over n bytes, or over those of them that are not 0: the bytes that
// no interrupt or event can come between are written, counted and charged at once, and the one
// that meets an event takes escribe_memoria's whole way, so that an event sees exactly the
// bytes written before it.
template <bool salta_ceros>
void escribe_seguidos(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen,
                      uint32_t n) {
    maquina& m = la_maquina();
    uint32_t i = 0;
    while (i < n) {
        uint16_t off = uint16_t(desplazamiento + i);
        uint32_t dir = lineal(segmento, off);
        bool video = es_video(dir);
        // A stretch keeps to one side of the video window and wraps neither offset nor address.
        uint32_t hasta = video ? mapa::fin_video : dir < mapa::video ? mapa::video : mapa::fin_real;
        uint32_t tramo = std::min({n - i, 0x10000u - off, hasta - dir});
        int64_t cupo = accesos_sin_eventos(m, video);
        uint8_t* destino = m.memoria.data() + dir;
        const uint8_t* o = origen + i;
        int64_t hechos = 0;
        uint32_t j = 0;
        if (cupo >= tramo) {
            for (; j < tramo; ++j) {
                if (salta_ceros) {
                    destino[j] = o[j] ? o[j] : destino[j];
                    hechos += o[j] != 0;
                } else {
                    destino[j] = o[j];
                }
            }
            if (!salta_ceros) hechos = tramo;
        } else {
            for (; j < tramo; ++j) {
                if (salta_ceros && !o[j]) continue;
                if (hechos == cupo) break;
                destino[j] = o[j];
                ++hechos;
            }
        }
        m.llamadas += uint64_t(hechos);
        if (video) m.ahora += hechos * coste_byte_video;
        if (hechos && (video || es_video_bios(dir, j))) m.tocado = true;
        i += j;
        if (j < tramo) {
            escribe_memoria(segmento, uint16_t(desplazamiento + i), origen[i]);
            ++i;
        }
    }
}

}  // namespace

uint8_t lee_memoria(uint16_t segmento, uint16_t desplazamiento) {
    entra();
    uint32_t dir = lineal(segmento, desplazamiento);
    if (es_video(dir)) avanza(coste_byte_video);
    return la_maquina().memoria[dir];
}

void escribe_memoria(uint16_t segmento, uint16_t desplazamiento, uint8_t valor) {
    entra();
    uint32_t dir = lineal(segmento, desplazamiento);
    maquina& m = la_maquina();
    if (es_video(dir)) {
        avanza(coste_byte_video);
        m.tocado = true;
    } else if (es_video_bios(dir, 1)) {
        m.tocado = true;
    }
    m.memoria[dir] = valor;
}

void escribe_bytes(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen, uint32_t n) {
    escribe_seguidos<false>(segmento, desplazamiento, origen, n);
}

void escribe_bytes_no_nulos(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen,
                            uint32_t n) {
    escribe_seguidos<true>(segmento, desplazamiento, origen, n);
}

uint16_t lee_palabra(uint16_t segmento, uint16_t desplazamiento) {
    return uint16_t(lee_memoria(segmento, desplazamiento) |
                    (lee_memoria(segmento, uint16_t(desplazamiento + 1)) << 8));
}

void escribe_palabra(uint16_t segmento, uint16_t desplazamiento, uint16_t valor) {
    escribe_memoria(segmento, desplazamiento, uint8_t(valor & 0xFF));
    escribe_memoria(segmento, uint16_t(desplazamiento + 1), uint8_t(valor >> 8));
}

void copia_a_memoria(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen,
                     uint32_t n) {
    entra();
    maquina& m = la_maquina();
    copia_por_tramos(segmento, desplazamiento, n, [&](uint32_t dir, uint32_t hecho, uint32_t k) {
        std::memmove(m.memoria.data() + dir, origen + hecho, k);
        if (es_video(dir) || es_video_bios(dir, k)) m.tocado = true;
    });
}

void copia_de_memoria(uint8_t* destino, uint16_t segmento, uint16_t desplazamiento, uint32_t n) {
    entra();
    const uint8_t* memoria = la_maquina().memoria.data();
    copia_por_tramos(segmento, desplazamiento, n, [&](uint32_t dir, uint32_t hecho, uint32_t k) {
        std::memmove(destino + hecho, memoria + dir, k);
    });
}

uint8_t* puntero(uint16_t segmento, uint16_t desplazamiento) {
    return la_maquina().memoria.data() + lineal(segmento, desplazamiento);
}

uint32_t direccion_lejana(const void* p) {
    const uint8_t* base = la_maquina().memoria.data();
    uint32_t dir = uint32_t(static_cast<const uint8_t*>(p) - base);
    return ((dir >> 4) << 16) | (dir & 0xF);
}

namespace {

// Each heap hands out whole paragraphs, each block after a paragraph of its own header, the
// way DOS memory blocks are laid out; first fit, lowest address first.
void* toma_de(monton& h, uint32_t n) {
    if (n == 0) return nullptr;
    uint32_t necesarios = (n + 15) / 16 + 1;
    uint32_t libre = h.inicio / 16;
    for (auto it = h.bloques.begin();; ++it) {
        uint32_t hasta = it == h.bloques.end() ? h.fin / 16 : it->first / 16 - 1;
        if (hasta >= libre && hasta - libre >= necesarios) {
            uint32_t dir = (libre + 1) * 16;
            h.bloques[dir] = necesarios - 1;
            return la_maquina().memoria.data() + dir;
        }
        if (it == h.bloques.end()) return nullptr;
        libre = it->first / 16 + it->second;
    }
}

}  // namespace

void* toma_memoria(uint32_t n) {
    entra();
    return toma_de(la_maquina().lejano, n);
}

void* toma_memoria_cercana(uint16_t n) {
    entra();
    return toma_de(la_maquina().cercano, n);
}

void libera_memoria(void* bloque) {
    entra();
    if (!bloque) return;
    maquina& m = la_maquina();
    uint32_t dir = uint32_t(static_cast<uint8_t*>(bloque) - m.memoria.data());
    if (!m.lejano.bloques.erase(dir)) m.cercano.bloques.erase(dir);
}

}  // namespace pc
