// The sound's rate control against simulated devices whose clocks run off the host's: 0.3 %
// fast and slow, held (the queue within 5 ms of its target once settled, no underrun, the
// pitch kept); and SDL's dummy driver's 6.7 % fast, and as much slow, beyond the limit: the
// ratio stays at it and says so, underruns and left-out samples are counted. The ratio never
// passes half a percent nor moves by a step; the resampled tone keeps its pitch. A machine
// that stalls for 50 ms runs the queue dry once, and the samples it owes after are left out
// down to the target: the queue is held as before.
#include "pc/presentacion/cola_sonido.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "pc/nucleo/maquina.h"

namespace {

constexpr int64_t objetivo = 960;  // 20 ms
constexpr int64_t bloque = 512;    // what the device takes at once, as SDL's does
constexpr double tono_hz = 440;
constexpr double segundos = 60;
constexpr double asentado_s = 5;
constexpr double parada_s = 20;        // when a stalled machine stops
constexpr double parada_larga = 0.05;  // and for how long

struct simulacion {
    std::vector<int16_t> salida;          // all that was queued, in order
    std::vector<double> niveles_segundo;  // the queue's mean level over each second, settled
    int64_t vacios_dispositivo = 0;       // the device found fewer samples than it took
    double razon_minima = 2, razon_maxima = 0, salto_maximo = 0;
    bool al_limite = false;
    int64_t vacios = 0, descartadas = 0;
    int64_t nivel_maximo = 0;
};

// The machine hands each refresh's samples at its end, a host's millisecond early or late
// (with `parada`, those of a stretch of 50 ms all at its end); the device takes a block
// whenever its clock, `desvio` fast, has played the last.
simulacion simula(double desvio, bool parada) {
    simulacion s;
    pc::control_cola control(objetivo);
    std::mt19937_64 azar(3);
    int64_t en_cola = 0, hechas = 0;
    double proxima_toma = -1;  // s; the device starts at the first samples
    double suma = 0;
    int n_suma = 0;
    std::vector<int16_t> muestras;
    for (int64_t k = 0;; ++k) {
        const int64_t fin = pc::momento_refresco(k + 1);
        double t = double(fin + int64_t(azar() % 2000001) - 1000000) / 1e9;
        if (parada && t >= parada_s && t < parada_s + parada_larga) t = parada_s + parada_larga;
        if (t > segundos) break;
        while (proxima_toma >= 0 && proxima_toma <= t) {
            if (en_cola < bloque) ++s.vacios_dispositivo;
            en_cola = std::max<int64_t>(0, en_cola - bloque);
            proxima_toma += double(bloque) / (48000 * (1 + desvio));
        }
        const int64_t total = fin * 48000 / 1000000000;
        muestras.clear();
        for (int64_t i = hechas; i < total; ++i) {
            const double fase = 2 * std::numbers::pi * tono_hz * double(i) / 48000;
            muestras.push_back(int16_t(std::lround(10000 * std::sin(fase))));
        }
        hechas = total;
        if (t >= asentado_s) {
            suma += double(en_cola);
            if (++n_suma == 70) {
                s.niveles_segundo.push_back(suma / n_suma);
                suma = 0;
                n_suma = 0;
            }
        }
        s.nivel_maximo = std::max(s.nivel_maximo, en_cola);
        const double antes = control.razon();
        const size_t habia = s.salida.size();
        control.entrega(muestras.data(), muestras.size(), en_cola, s.salida);
        en_cola += int64_t(s.salida.size() - habia);
        if (proxima_toma < 0 && en_cola > 0) proxima_toma = t;
        s.razon_minima = std::min(s.razon_minima, control.razon());
        s.razon_maxima = std::max(s.razon_maxima, control.razon());
        s.salto_maximo = std::max(s.salto_maximo, std::fabs(control.razon() - antes));
    }
    s.al_limite = control.al_limite();
    s.vacios = control.vacios();
    s.descartadas = control.descartadas();
    return s;
}

// The tone's frequency over a stretch of samples, in cycles a sample: its rising zero
// crossings, placed between samples by linear interpolation.
double frecuencia(const std::vector<int16_t>& x, size_t desde, size_t hasta) {
    double primero = -1, ultimo = -1;
    int cruces = 0;
    for (size_t i = desde + 1; i < hasta; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double c = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (primero < 0) primero = c;
            ultimo = c;
            ++cruces;
        }
    }
    return cruces > 1 ? (cruces - 1) / (ultimo - primero) : 0;
}

struct caso {
    const char* nombre;
    double desvio;
    bool alcanzable;
    bool parada = false;
};

class cola_sonido : public testing::TestWithParam<caso> {};

TEST_P(cola_sonido, sostiene_la_cola_sin_cambiar_el_tono) {
    const caso& c = GetParam();
    const simulacion s = simula(c.desvio, c.parada);
    EXPECT_GE(s.razon_minima, 1 - pc::control_cola::limite);
    EXPECT_LE(s.razon_maxima, 1 + pc::control_cola::limite);
    // A fifth of a percent a second at most: 29 millionths a refresh.
    EXPECT_LE(s.salto_maximo, 0.002 * 686 / 48000 + 1e-12);
    if (c.alcanzable) {
        // The pitch of what is queued, each second, within half a percent of the machine's;
        // as the device plays it, once settled, within a fifth of that. (Out of range, the
        // silence after an underrun and the samples left out break the tone.)
        const size_t segundo = 48000;
        for (size_t i = segundo; i + segundo <= s.salida.size(); i += segundo) {
            // The second of a stall has a gap and a cut in its tone.
            if (c.parada && std::fabs(double(i) / 48000 - parada_s) < 2) continue;
            const double f = frecuencia(s.salida, i, i + segundo) * 48000 / tono_hz;
            ASSERT_NEAR(f, 1, 0.0051) << "second " << i / segundo;
            if (double(i) / 48000 > asentado_s) {
                ASSERT_NEAR(f * (1 + c.desvio), 1, 0.001) << "second " << i / segundo;
            }
        }
        // A stall longer than the queue: one underrun, then what the machine owed left out
        // but for the target's worth, at most the stall's.
        const int64_t vacios = c.parada ? 1 : 0;
        EXPECT_EQ(s.vacios_dispositivo > 0, c.parada);
        EXPECT_EQ(s.vacios, vacios);
        if (c.parada) {
            EXPECT_GT(s.descartadas, 0);
            EXPECT_LE(s.descartadas, int64_t(parada_larga * 48000));
        } else {
            EXPECT_EQ(s.descartadas, 0);
        }
        EXPECT_FALSE(s.al_limite);
        // Each second within 5 ms of the target, and no standing error: over the whole
        // settled run within a millisecond.
        double media = 0;
        for (size_t i = 0; i < s.niveles_segundo.size(); ++i) {
            EXPECT_NEAR(s.niveles_segundo[i], objetivo, 240) << "second " << asentado_s + double(i);
            media += s.niveles_segundo[i] / double(s.niveles_segundo.size());
        }
        EXPECT_NEAR(media, objetivo, 48);
    } else {
        EXPECT_TRUE(s.al_limite);
        if (c.desvio > 0) {
            EXPECT_GT(s.vacios_dispositivo, 0);
            EXPECT_GT(s.vacios, 0);
            // Counted as the device found them, give or take one found empty just in time.
            EXPECT_NEAR(double(s.vacios), double(s.vacios_dispositivo),
                        0.1 * double(s.vacios_dispositivo));
            EXPECT_DOUBLE_EQ(s.razon_maxima, 1 + pc::control_cola::limite);
        } else {
            EXPECT_GT(s.descartadas, 0);
            EXPECT_LE(s.nivel_maximo, 2 * objetivo + 686 + bloque);
            EXPECT_DOUBLE_EQ(s.razon_minima, 1 - pc::control_cola::limite);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(dispositivos, cola_sonido,
                         testing::Values(caso{"en_hora", 0, true}, caso{"rapido_0_3", 0.003, true},
                                         caso{"lento_0_3", -0.003, true},
                                         caso{"parada", 0, true, true},
                                         caso{"rapido_6_7", 0.067, false},
                                         caso{"lento_6_7", -0.067, false}),
                         [](const testing::TestParamInfo<caso>& i) { return i.param.nombre; });

// The resampler alone: at a ratio of 1 it gives back its input two samples late.
TEST(remuestreador, a_la_par_devuelve_la_entrada) {
    std::vector<int16_t> entrada(1000), salida;
    for (size_t i = 0; i < entrada.size(); ++i) entrada[i] = int16_t(i * 37 % 2001 - 1000);
    pc::remuestreador r;
    for (size_t i = 0; i < entrada.size(); i += 100) r.convierte(&entrada[i], 100, 1, salida);
    ASSERT_EQ(salida.size(), entrada.size() - 2);
    for (size_t i = 0; i < salida.size(); ++i) ASSERT_EQ(salida[i], entrada[i]) << i;
}

}  // namespace
