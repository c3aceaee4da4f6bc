// The timer's channel 2 and the speaker behind it, and the sound they make.
//
// The synthesis follows the chip tick by tick as the 8253 counts in mode 3: OUT high for half
// the count, low for the other half, the count register reloaded at the end of each
// half-cycle, so a count written while it runs takes effect when the half-cycle under way
// ends. The speaker sounds OUT while bits 0 (the gate) and 1 of port 0x61 are both set, and is
// at rest otherwise. Each edge is a band-limited step, the integral of a windowed sinc, summed
// into the samples wherever between two of them it falls: an edge makes no click however the
// divisor changes. A square wave too fast to hear is drawn at its mean level instead, with a
// step where that changes, so a high divisor costs nothing for its many edges.
#include "pc/hardware/altavoz.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

constexpr int64_t amplitud = 8000;
constexpr int64_t uno = 1 << 16;  // levels are kept in 1/65536 of a sample step
constexpr int semiancho = 16;     // a step reaches 16 samples either side (the base's -16)
constexpr int fases = 256;        // where between two samples an edge can fall
constexpr int uno_tabla = 1 << 15;
constexpr double corte_hz = 17500;  // half amplitude; flat to 15 kHz, -35 dB at 20 kHz
constexpr double beta_kaiser = 7;
// Counts below this are faster than 19.9 kHz: inaudible, drawn at their mean.
constexpr uint32_t cuenta_audible = 60;

double bessel_i0(double x) {
    double suma = 1, termino = 1;
    for (int k = 1; termino > 1e-17 * suma; ++k) {
        termino *= (x / (2 * k)) * (x / (2 * k));
        suma += termino;
    }
    return suma;
}

// The low-pass impulse, x in samples: a sinc under a Kaiser window.
double nucleo(double x) {
    if (std::abs(x) >= semiancho) return 0;
    constexpr double fc = corte_hz / muestras_por_segundo;
    double sinc =
        x == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * x) / (std::numbers::pi * x);
    double r = x / semiancho;
    return sinc * bessel_i0(beta_kaiser * std::sqrt(1 - r * r)) / bessel_i0(beta_kaiser);
}

// For an edge at each fraction of a sample, the differences that the band-limited step makes
// from one sample to the next, in 1/32768; each row sums to exactly 32768, so levels reached
// by any number of steps never drift.
struct tabla_escalones {
    int32_t fila[fases][2 * semiancho];

    tabla_escalones() {
        // The step (the impulse's integral) every 1/fases of a sample, by Simpson's rule.
        constexpr int puntos = 2 * semiancho * fases;
        std::vector<double> escalon(puntos + 1, 0);
        const double h = 1.0 / fases;
        for (size_t k = 0; k < puntos; ++k) {
            double x = -semiancho + double(k) * h;
            escalon[k + 1] =
                escalon[k] + h / 6 * (nucleo(x) + 4 * nucleo(x + h / 2) + nucleo(x + h));
        }
        auto en = [&](int k) {
            return k <= 0 ? 0.0 : k >= puntos ? 1.0 : escalon[size_t(k)] / escalon[puntos];
        };
        // Tap j is sample n0 - semiancho + 1 + j for an edge at n0 + f / fases.
        for (int f = 0; f < fases; ++f) {
            int suma = 0;
            for (int j = 0; j < 2 * semiancho; ++j) {
                int k = (j + 1) * fases - f;
                fila[f][j] = int32_t(std::lround((en(k) - en(k - fases)) * uno_tabla));
                suma += fila[f][j];
            }
            fila[f][semiancho] += uno_tabla - suma;
        }
    }
};

const tabla_escalones& tabla() {
    static const tabla_escalones t;
    return t;
}

int64_t tick_de(int64_t ns) {
    return ns / 1000000000 * hz_timer + ns % 1000000000 * hz_timer / 1000000000;
}

// Where a tick falls among the samples, in 1/fases of a sample.
int64_t posicion(int64_t tick) {
    constexpr int64_t por_segundo = int64_t(muestras_por_segundo) * fases;
    return tick / hz_timer * por_segundo + tick % hz_timer * por_segundo / hz_timer;
}

int64_t muestra_de(int64_t ns) {
    return ns / 1000000000 * muestras_por_segundo +
           ns % 1000000000 * muestras_por_segundo / 1000000000;
}

// An odd count keeps OUT high one tick longer than low.
int64_t mitad_alta(uint32_t cuenta) { return (cuenta + 1) / 2; }
int64_t mitad_baja(uint32_t cuenta) { return cuenta / 2; }

bool suena(const sintesis_altavoz& s) { return s.puerta && s.altavoz; }

int64_t nivel_chip(const sintesis_altavoz& s) {
    return !suena(s) ? 0 : s.salida ? amplitud * uno : -amplitud * uno;
}

int64_t nivel_medio(const sintesis_altavoz& s) {
    return suena(s) ? (s.cuenta & 1) * amplitud * uno / s.cuenta : 0;
}

// The level from this tick on becomes `nivel`: a band-limited step.
void pon_escalon(sintesis_altavoz& s, int64_t tick, int64_t nivel) {
    int64_t salto = nivel - s.nivel;
    if (!salto) return;
    s.nivel = nivel;
    int64_t q = posicion(tick);
    int64_t primera = q / fases - semiancho + 1;
    size_t fin = size_t(std::max<int64_t>(primera + 2 * semiancho - s.base, 0));
    if (s.diferencias.size() < fin) s.diferencias.resize(fin, 0);
    const int32_t* fila = tabla().fila[q % fases];
    int64_t partes[2 * semiancho], suma = 0;
    for (int j = 0; j < 2 * semiancho; ++j) suma += partes[j] = salto * fila[j] / uno_tabla;
    partes[semiancho] += salto - suma;  // what rounding lost: the level lands exactly
    for (int j = 0; j < 2 * semiancho; ++j) {
        // A sample already handed over (only after vacia_altavoz) takes no more of it.
        if (primera + j < s.base)
            s.integral += partes[j];
        else
            s.diferencias[size_t(primera + j - s.base)] += partes[j];
    }
}

// A change that ends a run drawn at its mean: any but a count that keeps it inaudible.
bool termina_media(const sintesis_altavoz& s, const cambio_altavoz& c) {
    return c.tipo != cambio_altavoz::cuenta || (suena(s) && c.valor >= cuenta_audible);
}

// At an edge: whether what follows can be drawn at its mean. Silence always can. A fast wave
// only if it lasts two periods or more, so a lone short half-cycle between slow ones is
// drawn as the pulse it is.
bool empieza_media(sintesis_altavoz& s, const std::vector<cambio_altavoz>& cambios,
                   size_t siguiente, int64_t tick) {
    if (!suena(s)) return true;
    if (s.cuenta >= cuenta_audible) return false;
    size_t& j = s.fin_media;
    j = std::max(j, siguiente);
    while (j < cambios.size() && !termina_media(s, cambios[j])) ++j;
    return j == cambios.size() || tick_de(cambios[j].momento) - tick >= 2 * int64_t(s.cuenta);
}

// Runs the chip through the edges before `hasta`; `siguiente` is the next change.
void avanza_chip(sintesis_altavoz& s, const std::vector<cambio_altavoz>& cambios, size_t siguiente,
                 int64_t hasta) {
    while (s.contando && s.frontera < hasta) {
        // Whole periods of one count, drawn at their mean: a jump.
        if (s.media && !s.salida && s.recarga == s.cuenta) {
            int64_t periodos = (hasta - s.frontera) / s.cuenta;
            if (periodos > 0) {
                s.frontera += periodos * s.cuenta;
                continue;
            }
        }
        int64_t borde = s.frontera;
        s.salida = !s.salida;
        s.cuenta = s.recarga;
        s.frontera = borde + (s.salida ? mitad_alta(s.cuenta) : mitad_baja(s.cuenta));
        if (!s.media) s.media = empieza_media(s, cambios, siguiente, borde);
        pon_escalon(s, borde, s.media ? nivel_medio(s) : nivel_chip(s));
    }
}

// The count is loaded on the tick after the write, or the gate's rise, with OUT high.
void arranca(sintesis_altavoz& s, int64_t tick) {
    if (!s.cuadrada) return;
    s.contando = true;
    s.salida = true;
    s.cuenta = s.recarga;
    s.frontera = tick + 1 + mitad_alta(s.cuenta);
}

void aplica(sintesis_altavoz& s, const cambio_altavoz& c, int64_t tick) {
    if (termina_media(s, c)) s.media = false;
    switch (c.tipo) {
        case cambio_altavoz::cuenta:
            s.recarga = c.valor;
            if (s.cargada) return;  // the half-cycle under way ends with the old count
            s.cargada = true;
            if (s.puerta) arranca(s, tick);
            break;
        case cambio_altavoz::control:  // the counter stops, OUT high, until a count comes
            s.cuadrada = (c.valor & 3) == 3;
            s.cargada = false;
            s.contando = false;
            s.salida = true;
            break;
        case cambio_altavoz::bits: {
            bool puerta = c.valor & 1;
            s.altavoz = c.valor & 2;
            if (!puerta) {  // a low gate holds OUT high
                s.contando = false;
                s.salida = true;
            } else if (!s.puerta && s.cargada) {
                arranca(s, tick);
            }
            s.puerta = puerta;
            break;
        }
    }
    pon_escalon(s, tick, nivel_chip(s));
}

// Sums the steps into the samples before `hasta`.
void entrega(sintesis_altavoz& s, int64_t hasta) {
    if (hasta <= s.base) return;
    size_t n = size_t(hasta - s.base);
    if (s.diferencias.size() < n) s.diferencias.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        s.integral += s.diferencias[i];
        if (s.base + int64_t(i) < 0) continue;  // before the machine started
        int64_t v = (s.integral + uno / 2) >> 16;
        s.muestras.push_back(int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)));
    }
    s.diferencias.erase(s.diferencias.begin(), s.diferencias.begin() + ptrdiff_t(n));
    s.base = hasta;
}

const std::vector<int16_t>& sintetiza(estado_altavoz& a, int64_t momento, bool al_final) {
    maquina& m = la_maquina();
    sintesis_altavoz& s = a.sintesis;
    s.muestras.clear();
    if (!m.oido) {  // nobody listens
        a.cambios.clear();
        return s.muestras;
    }
    for (size_t i = 0; i < a.cambios.size(); ++i) {
        int64_t tick = tick_de(a.cambios[i].momento);
        avanza_chip(s, a.cambios, i, tick);
        aplica(s, a.cambios[i], tick);
    }
    int64_t tick = tick_de(momento);
    avanza_chip(s, a.cambios, a.cambios.size(), tick);
    a.cambios.clear();
    s.fin_media = 0;
    // An edge still to come falls at `tick` or later and reaches back semiancho - 1 samples;
    // at the end there are none to come.
    entrega(s, al_final ? muestra_de(momento) : posicion(tick) / fases - semiancho + 1);
    return s.muestras;
}

void anota(estado_altavoz& a, maquina& m, uint16_t puerto, uint8_t valor, bool escritura) {
    if (m.conf.anota_altavoz) a.accesos.push_back({m.ahora, puerto, valor, escritura});
}

}  // namespace

estado_altavoz::estado_altavoz() {
    registra_puertos(*this, 0x40, 0x43, {.lectura = false});  // the counts are not read back
    la_maquina().altavoz = this;
}

void estado_altavoz::escribe(uint16_t puerto, uint8_t valor) {
    maquina& m = la_maquina();
    estado_altavoz& a = *this;
    if (puerto == 0x43) {
        anota(a, m, puerto, valor, true);
        // Channel 2's mode; a latch command (access 0) is only for reading the count back.
        if ((valor >> 6) != 2 || !(valor & 0x30)) return;
        a.acceso = (valor >> 4) & 3;
        a.modo = (valor >> 1) & 7;
        a.falta_alto = false;
        a.cambios.push_back({m.ahora, cambio_altavoz::control, a.modo});
        return;
    }
    if (puerto != 0x42) return;  // channels 0 and 1 drive nothing here
    anota(a, m, puerto, valor, true);
    uint32_t cuenta;
    if (a.acceso == 3 && !a.falta_alto) {
        a.bajo = valor;
        a.falta_alto = true;
        return;
    }
    if (a.acceso == 3) {
        cuenta = a.bajo | uint32_t(valor) << 8;
        a.falta_alto = false;
    } else {
        cuenta = a.acceso == 1 ? valor : uint32_t(valor) << 8;
    }
    a.divisor = cuenta ? cuenta : 65536;
    a.cambios.push_back({m.ahora, cambio_altavoz::cuenta, a.divisor});
}

void estado_altavoz::pon_puerta(uint8_t valor) {
    maquina& m = la_maquina();
    anota(*this, m, 0x61, valor, true);
    uint8_t b = valor & 3;
    if (b == bits) return;
    bits = b;
    cambios.push_back({m.ahora, cambio_altavoz::bits, b});
}

uint8_t estado_altavoz::anota_lectura(uint16_t puerto, uint8_t valor) {
    anota(*this, la_maquina(), puerto, valor, false);
    return valor;
}

const std::vector<int16_t>& estado_altavoz::sintetiza(int64_t momento) {
    return pc::sintetiza(*this, momento, false);
}

const std::vector<int16_t>& estado_altavoz::vacia() {
    return pc::sintetiza(*this, la_maquina().ahora, true);
}

estado_altavoz& altavoz() { return busca_dispositivo<estado_altavoz>(); }

const std::vector<int16_t>& vacia_altavoz() { return altavoz().vacia(); }

}  // namespace pc
