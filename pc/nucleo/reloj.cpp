// The virtual clock and the display refresh that everything else is timed against.
#include <algorithm>

#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// One display refresh: the vertical retrace begins, the inputs come in, the picture and the
// sound so far go to the sinks, the host keeps the machine in step with real time, and what
// the host brought meanwhile comes in: the machine takes it before it runs on.
void refresca() {
    maquina& m = la_maquina();
    int64_t k = m.refresco;
    if (m.conf.max_refrescos >= 0 && k >= m.conf.max_refrescos) throw fin_programa{124};
    entrega_entradas(k);
    if (!reparte_cuadro(k)) throw fin_programa{1};
    m.refresco = k + 1;
    if (!reparte_sonido(m.altavoz->sintetiza(m.ahora))) throw fin_programa{1};
    if (m.el_anfitrion) m.el_anfitrion->sincroniza(m.ahora);
    entrega_entradas_tras_espera(k);
}

}  // namespace

void registra_evento(dispositivo& d) { la_maquina().eventos.push_back(&d); }

void adelanta_evento(int64_t momento) {
    maquina& m = la_maquina();
    m.proximo = std::min(m.proximo, momento);
}

// The next refresh, or a device's event if one comes sooner.
int64_t proximo_evento() {
    maquina& m = la_maquina();
    int64_t t = momento_refresco(m.refresco);
    for (const dispositivo* d : m.eventos) t = std::min(t, d->proximo());
    return t;
}

void avanza_hasta(int64_t momento) {
    maquina& m = la_maquina();
    while (m.proximo <= momento) {
        m.ahora = std::max(m.ahora, m.proximo);
        if (m.ahora >= momento_refresco(m.refresco)) refresca();
        for (dispositivo* d : m.eventos) d->atiende(m.ahora);
        m.proximo = proximo_evento();
        if (m.interrupciones && m.pic->pedida()) atiende_interrupciones();
    }
    m.ahora = std::max(m.ahora, momento);
}

void avanza(int64_t ns) {
    maquina& m = la_maquina();
    if (m.ahora + ns < m.proximo) {
        m.ahora += ns;
        return;
    }
    avanza_hasta(m.ahora + ns);
}

}  // namespace pc
