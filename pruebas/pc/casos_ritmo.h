// The pacer's table of cases, shared by its tests and by the program that prints its
// decisions for the page's copy to be held to: displays from 50 to 240 Hz, one of variable
// refresh, each for a minute of machine time, with their vsyncs exact or a millisecond off.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pc/nucleo/maquina.h"
#include "pc/presentacion/ritmo.h"

namespace casos_ritmo {

struct caso {
    std::string nombre;
    double hz;     // the display's rate; 0: variable refresh
    double fase;   // where its first vsync falls, as a share of a period
    bool temblor;  // vsyncs measured up to a millisecond off
    pc::modo_ritmo modo;
};

// The machine's rate, and its double, as a display set to it runs.
inline double hz_maquina() {
    return 1e9 * double(pc::ns_por_refresco_den) / double(pc::ns_por_refresco_num);
}

inline std::vector<caso> casos() {
    std::vector<caso> c;
    // The common rates; -m: m times the machine's own rate (70 and 140 Hz, then 210 and 280);
    // then rates near it and beyond: a display set to 70 Hz of its own, a little slower or
    // faster, and slower than the machine.
    const double frecuencias[] = {50,  59.94, 60, -1, 75,   120,  -2, 144, 165,
                                  240, -3,    -4, 70, 69.9, 70.2, 30, 85,  100};
    for (pc::modo_ritmo modo : {pc::modo_ritmo::exacto, pc::modo_ritmo::mezcla}) {
        for (bool temblor : {false, true}) {
            for (double hz : frecuencias) {
                // At a multiple, three phases: the first vsync just after a refresh's end,
                // between two and just before one.
                std::vector<double> fases = {0.37};
                if (hz < 0) {
                    hz = -hz * hz_maquina();
                    fases = {0.02, 0.5, 0.98};
                }
                for (double f : fases) {
                    std::string nombre = std::to_string(hz).substr(0, 6) + " Hz";
                    nombre += modo == pc::modo_ritmo::exacto ? " exact" : " blend";
                    if (fases.size() > 1) nombre += " phase " + std::to_string(f).substr(0, 4);
                    if (temblor) nombre += " jittered";
                    c.push_back({nombre, hz, f, temblor, modo});
                }
            }
            c.push_back({std::string("variable") + (temblor ? " jittered" : "") +
                             (modo == pc::modo_ritmo::exacto ? " exact" : " blend"),
                         0, 0.1, temblor, modo});
        }
    }
    return c;
}

// Host times: the machine's time 0 is at `origen`; refresh k ends at origen +
// momento_refresco(k + 1), and its picture is ready a little after it starts.
constexpr int64_t origen = 5'000'000'000;
constexpr int64_t preparado_ns = 1'500'000;
constexpr int64_t duracion_ns = 60'000'000'000;

inline int64_t fin_refresco(int64_t k) { return origen + pc::momento_refresco(k + 1); }

// The newest refresh whose picture is ready at host time t: the last started by then.
inline int64_t disponible(int64_t t) {
    const int64_t x = t - origen - preparado_ns;
    if (x < 0) return -1;
    int64_t k = pc::refrescos_en(x);
    while (pc::momento_refresco(k + 1) <= x) ++k;
    while (k > 0 && pc::momento_refresco(k) > x) --k;
    return k;
}

struct vsync {
    int64_t real;    // when it happened
    int64_t medido;  // when the caller saw it
};

// A case's vsyncs over the minute. With variable refresh, one as each picture is ready.
inline std::vector<vsync> vsyncs(const caso& c) {
    std::mt19937_64 azar(19);
    std::vector<vsync> v;
    auto tiembla = [&] { return c.temblor ? int64_t(azar() % 2000001) - 1000000 : 0; };
    if (c.hz == 0) {
        for (int64_t k = 0; origen + pc::momento_refresco(k) <= origen + duracion_ns; ++k) {
            int64_t t = origen + pc::momento_refresco(k) + preparado_ns + 200000;
            v.push_back({t, t + (c.temblor ? int64_t(azar() % 500001) : 0)});
        }
        return v;
    }
    const double periodo = 1e9 / c.hz;
    for (int64_t j = 0;; ++j) {
        int64_t t = origen + int64_t(periodo * (double(j) + c.fase));
        if (t > origen + duracion_ns) break;
        v.push_back({t, t + tiembla()});
    }
    return v;
}

// The pacer's decisions for a case, vsync by vsync; the display's period it learnt.
inline std::vector<pc::imagen_vsync> decisiones(const caso& c, const std::vector<vsync>& v,
                                                double* periodo = nullptr) {
    pc::ritmo r(c.modo, c.hz == 0);
    r.sigue_maquina(0, fin_refresco(0));
    std::vector<pc::imagen_vsync> d;
    d.reserve(v.size());
    for (const vsync& s : v) d.push_back(r.decide(s.medido, disponible(s.real)));
    if (periodo) *periodo = r.periodo_pantalla_ns();
    return d;
}

}  // namespace casos_ritmo
