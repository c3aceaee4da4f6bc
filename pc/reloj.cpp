// The virtual clock and the display refresh that everything else is timed against.
#include <algorithm>

#include "pc/maquina.h"
#if !defined(PC_SIN_CAPTURAS)
#include "pc/captura.h"
#include "pc/grabacion.h"
#endif

namespace pc {

namespace {

// One display refresh: the vertical retrace begins, the picture is scanned out, and the host
// gets its chance to deliver keys and to keep the machine in step with real time.
void refresca() {
    maquina& m = la_maquina();
    int64_t k = m.refresco;
    if (m.conf.max_refrescos >= 0 && k >= m.conf.max_refrescos) throw fin_programa{124};

    entrega_guion(k);
    if (m.host) {
        std::vector<tecla_host> teclas;
        if (!m.host->recoge_eventos(teclas)) throw fin_programa{0};
        for (const tecla_host& t : teclas) teclado_recibe(t.codigo, t.extendida, t.pulsada);
        double x, y;
        uint8_t botones;
        if (m.host->lee_raton(x, y, botones)) {
            raton_mueve(int(x * 640), int(y * 200));
            for (int b = 0; b < 3; ++b) raton_boton(b, botones & (1 << b));
        }
    }
#if !defined(PC_SIN_CAPTURAS)
    if (k >= m.conf.captura_desde && k <= m.conf.captura_hasta) {
        if (!m.conf.captura.empty()) captura_refresco(k);
        if (!m.conf.grabacion.empty()) graba_refresco(k);
    }
#endif
    if (m.host && m.host->quiere_imagen()) {
        vga_escanea(m.imagen);
        if (m.host->presenta(m.imagen)) ++m.presentados;
    }
    m.refresco = k + 1;
    sintetiza_altavoz(m.ahora);
    if (m.host) m.host->sincroniza(m.ahora);
}

}  // namespace

int64_t proximo_evento() {
    return std::min(momento_refresco(la_maquina().refresco), teclado_proximo_evento());
}

void avanza_hasta(int64_t momento) {
    maquina& m = la_maquina();
    while (m.proximo <= momento) {
        m.ahora = std::max(m.ahora, m.proximo);
        if (m.ahora >= momento_refresco(m.refresco)) refresca();
        teclado_evento(m.ahora);
        m.proximo = proximo_evento();
        if (m.interrupciones && m.pic.pedidas) atiende_interrupciones();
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

// Turbo C's delay counts the timer's 1193 ticks to the millisecond.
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
    throw fin_programa{estado};
}

}  // namespace pc
