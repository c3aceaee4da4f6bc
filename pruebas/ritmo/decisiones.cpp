// Prints the pacer's decisions over its table of cases, with the inputs that led to them, for
// the page's copy (web/ritmo.js) to be held to, vsync by vsync. Some cases again with the
// machine's time set afresh half way, as after a pause of a second and a half, and with one
// vsync in 300 missed.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pruebas/pc/casos_ritmo.h"

namespace {

void imprime(const pc::imagen_vsync& d, int64_t medido, int64_t disponible) {
    std::printf("v %lld %lld %lld %lld %.17g %.17g\n", static_cast<long long>(medido),
                static_cast<long long>(disponible), static_cast<long long>(d.primero),
                static_cast<long long>(d.segundo), d.peso, d.retraso_ns);
}

void imprime_caso(const casos_ritmo::caso& c, bool con_pausa, bool con_perdidos) {
    constexpr int64_t pausa = 1'500'000'000;
    const bool mezcla = c.modo == pc::modo_ritmo::mezcla;
    std::printf("caso %s%s%s|%d|%d\n", c.nombre.c_str(), con_pausa ? " paused" : "",
                con_perdidos ? " missing" : "", mezcla ? 1 : 0, c.hz == 0 ? 1 : 0);
    pc::ritmo r(c.modo, c.hz == 0);
    r.sigue_maquina(0, casos_ritmo::fin_refresco(0));
    std::printf("m 0 %lld\n", static_cast<long long>(casos_ritmo::fin_refresco(0)));
    const std::vector<casos_ritmo::vsync> v = casos_ritmo::vsyncs(c);
    int64_t retraso = 0, parada = -1;
    for (size_t j = 0; j < v.size(); ++j) {
        if (con_perdidos && j % 300 == 299) continue;
        if (con_pausa && j == v.size() / 2) {
            parada = casos_ritmo::disponible(v[j].real) + 1;
            retraso = pausa;
            const int64_t fin = casos_ritmo::fin_refresco(parada) + retraso;
            r.sigue_maquina(parada, fin);
            std::printf("m %lld %lld\n", static_cast<long long>(parada),
                        static_cast<long long>(fin));
        }
        // Paused, the machine makes no refresh past the last it made.
        int64_t disponible = casos_ritmo::disponible(v[j].real - retraso);
        if (parada >= 0) disponible = std::max(disponible, parada - 1);
        imprime(r.decide(v[j].medido, disponible), v[j].medido, disponible);
    }
}

}  // namespace

int main() {
    for (const casos_ritmo::caso& c : casos_ritmo::casos()) imprime_caso(c, false, false);
    for (const casos_ritmo::caso& c : casos_ritmo::casos()) {
        if (c.hz == 60 || c.hz == 0 || c.hz > 140) imprime_caso(c, true, false);
        if (c.hz == 60 || std::fabs(c.hz - casos_ritmo::hz_maquina()) < 1e-6)
            imprime_caso(c, false, true);
    }
    return 0;
}
