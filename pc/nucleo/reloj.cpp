// The virtual clock and the display refresh that everything else is timed against.
#include <algorithm>

#include "pc/hardware/altavoz.h"
#include "pc/hardware/pic.h"
#include "pc/nucleo/maquina.h"
#include "pc/senales.h"

namespace pc {

namespace {

// One display refresh: the vertical retrace begins, the host delivers its keys, the picture
// and the sound so far go to the sinks, and the host keeps the machine in step with real time.
void refresca() {
    maquina& m = la_maquina();
    int64_t k = m.refresco;
    if (m.conf.max_refrescos >= 0 && k >= m.conf.max_refrescos) throw fin_programa{124};
    if (int senal = senal_recibida()) throw fin_programa{128 + senal};

    entrega_guion(k);
    if (m.host) {
        std::vector<tecla_host> teclas;
        if (!m.host->recoge_eventos(teclas)) throw fin_programa{0};
        for (const tecla_host& t : teclas) recibe_tecla(t.codigo, t.extendida, t.pulsada);
        double x, y;
        uint8_t botones;
        if (m.host->lee_raton(x, y, botones)) {
            recibe_raton(int(x * 640), int(y * 200));
            for (int b = 0; b < 3; ++b) recibe_boton(b, botones & (1 << b));
        }
    }
    if (!reparte_cuadro(k)) throw fin_programa{1};
    m.refresco = k + 1;
    if (!reparte_sonido(sintetiza_altavoz(m.ahora))) throw fin_programa{1};
    if (m.host) m.host->sincroniza(m.ahora);
}

}  // namespace

void registra_evento(int64_t (*proximo)(), void (*atiende)(int64_t momento)) {
    la_maquina().eventos.push_back({proximo, atiende});
}

void adelanta_evento(int64_t momento) {
    maquina& m = la_maquina();
    m.proximo = std::min(m.proximo, momento);
}

// The next refresh, or a device's event if one comes sooner.
int64_t proximo_evento() {
    maquina& m = la_maquina();
    int64_t t = momento_refresco(m.refresco);
    for (const maquina::evento& e : m.eventos) t = std::min(t, e.proximo());
    return t;
}

void avanza_hasta(int64_t momento) {
    maquina& m = la_maquina();
    while (m.proximo <= momento) {
        m.ahora = std::max(m.ahora, m.proximo);
        if (m.ahora >= momento_refresco(m.refresco)) refresca();
        for (const maquina::evento& e : m.eventos) e.atiende(m.ahora);
        m.proximo = proximo_evento();
        if (m.interrupciones && pic().pedidas) atiende_interrupciones();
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

// The DOS C run time's delay counts the timer's 1193 ticks to the millisecond.
void delay(unsigned milisegundos) {
    entra();
    avanza(int64_t(milisegundos) * 1193 / hz_timer * 1000000000 +
           int64_t(milisegundos) * 1193 % hz_timer * 1000000000 / hz_timer);
}

unsigned sleep(unsigned segundos) {
    entra();
    avanza(int64_t(segundos) * 1000000000LL);
    return 0;
}

void termina(int estado) {
    entra();
    throw fin_programa{estado, true};
}

}  // namespace pc
