// The I/O bus: each port goes to the device that registered it, and a loop that does nothing
// but read one port and keeps getting the same value lets the clock jump to when it changes.
#include <cstdio>
#include <stdexcept>

#include "pc/nucleo/maquina.h"

namespace pc {

void registra_puertos(dispositivo& d, uint16_t primero, uint16_t ultimo, uso_puertos uso) {
    maquina& m = la_maquina();
    if (m.puertos.empty()) m.puertos.push_back({nullptr, {}});
    if (m.dueno_puerto.empty()) m.dueno_puerto.assign(0x10000, 0);
    for (uint32_t p = primero; p <= ultimo; ++p) {
        if (uint8_t otro = m.dueno_puerto[p]) {
            char texto[160];
            snprintf(texto, sizeof texto, "port 0x%X is %s's; %s cannot take it too", unsigned(p),
                     m.puertos[otro].d->nombre(), d.nombre());
            throw std::logic_error(texto);
        }
    }
    m.puertos.push_back({&d, uso});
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
    if (!d || !d->uso.lectura) return 0xFF;  // nothing on the bus
    uint8_t v = d->d->lee(puerto);
    if (d->uso.sondeo && m.puerto_sondeo == puerto && m.llamada_sondeo + 1 == m.llamadas &&
        m.valor_sondeo == v) {
        avanza_hasta(d->d->cambio(puerto, m.ahora));
        v = d->d->lee(puerto);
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
    if (d) d->d->escribe(puerto, valor);
}

}  // namespace pc
