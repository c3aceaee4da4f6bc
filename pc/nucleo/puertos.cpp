// The I/O bus: each port goes to the device that registered it, and a loop that does nothing
// but read one port and keeps getting the same value lets the clock jump to when it changes.
#include "pc/nucleo/maquina.h"

namespace pc {

void registra_puertos(uint16_t primero, uint16_t ultimo, lector_puerto lee, escritor_puerto escribe,
                      cambio_puerto cambio) {
    maquina& m = la_maquina();
    if (m.puertos.empty()) m.puertos.push_back({nullptr, nullptr, nullptr});
    if (m.dueno_puerto.empty()) m.dueno_puerto.assign(0x10000, 0);
    m.puertos.push_back({lee, escribe, cambio});
    for (uint32_t p = primero; p <= ultimo; ++p) m.dueno_puerto[p] = uint8_t(m.puertos.size() - 1);
}

namespace {

const maquina::puertos_dispositivo* dueno(maquina& m, uint16_t puerto) {
    uint8_t d = m.dueno_puerto.empty() ? 0 : m.dueno_puerto[puerto];
    return d ? &m.puertos[d] : nullptr;
}

}  // namespace

uint8_t lee_puerto(uint16_t puerto) {
    entra();
    maquina& m = la_maquina();
    avanza(coste_puerto);
    const maquina::puertos_dispositivo* d = dueno(m, puerto);
    if (!d || !d->lee) return 0xFF;  // nothing on the bus
    uint8_t v = d->lee(puerto);
    if (d->cambio && m.puerto_sondeo == puerto && m.llamada_sondeo + 1 == m.llamadas &&
        m.valor_sondeo == v) {
        avanza_hasta(d->cambio(puerto, m.ahora));
        v = d->lee(puerto);
    }
    m.puerto_sondeo = puerto;
    m.llamada_sondeo = m.llamadas;
    m.valor_sondeo = v;
    return v;
}

void escribe_puerto(uint16_t puerto, uint8_t valor) {
    entra();
    maquina& m = la_maquina();
    avanza(coste_puerto);
    const maquina::puertos_dispositivo* d = dueno(m, puerto);
    if (d && d->escribe) d->escribe(puerto, valor);
}

}  // namespace pc
