// The keyboard and its controller at ports 0x60 and 0x64: each key's scan codes in set 1 (the
// cursor block after 0xE0), the keyboard's typematic repeat, and one byte at a time handed on
// with IRQ 1, the next only once the interrupt in service has ended.
#include "pc/hardware/teclado.h"

#include "pc/hardware/pic.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// A real keyboard's defaults after reset: repeat after 500 ms, 10.9 characters a second.
constexpr int64_t retardo_repeticion = 500000000;
constexpr int64_t periodo_repeticion = 91743119;

void envia(estado_teclado& t, uint8_t codigo, bool extendida, bool pulsada) {
    if (extendida) t.cola.push_back(0xE0);
    t.cola.push_back(pulsada ? codigo : uint8_t(codigo | 0x80));
    t.carga();
}

}  // namespace

estado_teclado::estado_teclado(estado_pic& p) : pic(p) {
    registra_puertos(*this, 0x60, 0x60);
    registra_puertos(*this, 0x64, 0x64);
    registra_evento(*this);
    pic.tras_fin = [this] { carga(); };
}

void estado_teclado::recibe(uint8_t codigo, bool extendida, bool pulsada) {
    maquina& m = la_maquina();
    estado_teclado& t = *this;
    codigo &= 0x7F;
    bool& pulsada_ya = t.pulsadas[extendida][codigo];
    if (pulsada) {
        if (pulsada_ya) return;  // the keyboard's own repeat takes care of a held key
        pulsada_ya = true;
        envia(t, codigo, extendida, true);
        t.repite_codigo = codigo;
        t.repite_extendida = extendida;
        t.proxima_repeticion = m.ahora + retardo_repeticion;
        adelanta_evento(t.proxima_repeticion);
    } else {
        if (!pulsada_ya) return;
        pulsada_ya = false;
        envia(t, codigo, extendida, false);
        if (t.repite_codigo == codigo && t.repite_extendida == extendida) t.proxima_repeticion = -1;
    }
}

// Typematic: the key held last sends its code again.
void estado_teclado::atiende(int64_t momento) {
    if (proxima_repeticion < 0 || momento < proxima_repeticion) return;
    envia(*this, repite_codigo, repite_extendida, true);
    proxima_repeticion += periodo_repeticion;
}

int64_t estado_teclado::proximo() const {
    return proxima_repeticion < 0 ? INT64_MAX : proxima_repeticion;
}

uint8_t estado_teclado::lee(uint16_t puerto) {
    if (puerto == 0x64) return lleno ? 0x1D : 0x1C;  // bit 0: a byte waits at port 0x60
    lleno = false;
    uint8_t d = dato;
    carga();
    return d;
}

void estado_teclado::escribe(uint16_t, uint8_t) {}  // commands: none used

void estado_teclado::carga() {
    if (lleno || cola.empty() || (pic.en_servicio & 2)) return;
    dato = cola.front();
    cola.pop_front();
    lleno = true;
    pic.pide(1);
}

estado_teclado& teclado() { return busca_dispositivo<estado_teclado>(); }

}  // namespace pc
