// The pacer over its table of displays: shown in order, the refreshes left out (or shown
// twice) as many as the rates make them and evenly spread, at 70 and 140 Hz none left out;
// a blend that follows a steady scroll to a twentieth of a row; vsyncs a millisecond off
// changing none of it. Checked from the fifth second, once the display's period is learnt,
// except the order and the refreshes left out, checked throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "pruebas/pc/casos_ritmo.h"

namespace {

using casos_ritmo::caso;

constexpr int64_t asentado_ns = 5'000'000'000;

double periodo_maquina() {
    return double(pc::ns_por_refresco_num) / double(pc::ns_por_refresco_den);
}

// m when the display shows each refresh m times (variable refresh: once); 0 otherwise.
int multiplo(const caso& c) {
    if (c.hz == 0) return 1;
    for (int m = 1; m <= 4; ++m) {
        if (std::fabs(c.hz - m * casos_ritmo::hz_maquina()) < 1e-6) return m;
    }
    return 0;
}

// The gaps between successive vsyncs of a list, each within `margen` of `ideal`.
void espaciados(const std::vector<size_t>& marcas, double ideal, double margen) {
    for (size_t i = 1; i < marcas.size(); ++i) {
        const double hueco = double(marcas[i] - marcas[i - 1]);
        EXPECT_LE(std::fabs(hueco - ideal), margen)
            << hueco << " vsyncs apart at vsync " << marcas[i] << ", ideal " << ideal;
    }
}

class ritmo_casos : public testing::TestWithParam<caso> {};

TEST_P(ritmo_casos, muestra_cada_refresco_a_su_tiempo) {
    const caso& c = GetParam();
    const std::vector<casos_ritmo::vsync> v = casos_ritmo::vsyncs(c);
    double periodo = 0;
    const std::vector<pc::imagen_vsync> d = casos_ritmo::decisiones(c, v, &periodo);
    const int m = multiplo(c);
    // The display's period, learnt to a hundredth of a percent.
    if (c.hz > 0) {
        EXPECT_NEAR(periodo * c.hz / 1e9, 1, 1e-4);
    }
    const double r = c.hz == 0 ? 1 : casos_ritmo::hz_maquina() / c.hz;  // refreshes a vsync
    size_t asentado = 0;
    while (v[asentado].real < casos_ritmo::origen + asentado_ns) ++asentado;

    // In order, whole steps; how many vsyncs show each refresh.
    std::map<int64_t, int> veces;
    std::vector<size_t> saltos;  // vsyncs that leave one out
    for (size_t j = 0; j < d.size(); ++j) {
        ASSERT_LE(d[j].primero, d[j].segundo) << "at vsync " << j;
        ASSERT_GE(d[j].peso, 0);
        ASSERT_LT(d[j].peso, 1);
        if (c.modo == pc::modo_ritmo::exacto || (m > 0 && j >= asentado)) {
            ASSERT_EQ(d[j].peso, 0) << "a mix at vsync " << j;
        }
        if (d[j].primero < 0) {
            ASSERT_TRUE(j == 0 || d[j - 1].primero < 0) << "nothing shown at vsync " << j;
            continue;
        }
        // Ended by the vsync, up to the error of a vsync's measure (variable refresh shows
        // each picture as it is made).
        if (c.hz > 0) {
            ASSERT_LE(casos_ritmo::fin_refresco(d[j].segundo), v[j].real + 1'200'000)
                << "refresh " << d[j].segundo << " not yet ended at vsync " << j;
        }
        // Away from a multiple, the newest that has.
        if (c.modo == pc::modo_ritmo::exacto && m == 0 && j >= asentado) {
            ASSERT_GT(casos_ritmo::fin_refresco(d[j].primero + 1), v[j].real - 200'000)
                << "a newer refresh had ended at vsync " << j;
        }
        if (d[j].peso < 1) ++veces[d[j].primero];
        if (d[j].peso > 0) ++veces[d[j].segundo];
        if (j == 0 || d[j - 1].primero < 0) continue;
        ASSERT_GE(d[j].primero, d[j - 1].primero) << "an older refresh at vsync " << j;
        ASSERT_GE(d[j].segundo, d[j - 1].segundo) << "an older refresh at vsync " << j;
        const int64_t salto = d[j].segundo - d[j - 1].segundo;
        if (c.modo == pc::modo_ritmo::exacto) {
            ASSERT_LE(double(salto), std::ceil(r)) << "too far a step at vsync " << j;
        }
        if (salto > 1 && r < 1.5) {
            ASSERT_FALSE(!saltos.empty() && saltos.back() == j - 1)
                << "two left out in a row at " << j;
        }
        if (salto > 1) saltos.push_back(j);
    }
    ASSERT_FALSE(veces.empty());

    // None left out at a multiple or with variable refresh, nor in blend while each vsync's
    // two reach the next vsync's (on displays down to half the machine's rate).
    if ((c.modo == pc::modo_ritmo::mezcla && r < 2) || m > 0) {
        for (int64_t k = veces.begin()->first; k <= veces.rbegin()->first; ++k)
            EXPECT_TRUE(veces.count(k)) << "refresh " << k << " left out";
    }
    // Once settled, at a multiple: each refresh shown m times, first and last aside.
    if (m > 0) {
        std::map<int64_t, int> asentadas;
        for (size_t j = asentado; j < d.size(); ++j) ++asentadas[d[j].primero];
        for (auto it = std::next(asentadas.begin()); it != std::prev(asentadas.end()); ++it)
            EXPECT_EQ(it->second, m)
                << "refresh " << it->first << " shown " << it->second << " times";
    }

    if (c.modo == pc::modo_ritmo::exacto && m == 0) {
        // Once settled, each step of floor(r) or ceil(r) refreshes, r the refreshes a vsync;
        // as many left out (or shown again) as the rates make; the rarer of the two steps
        // evenly spread, within one vsync of the ideal (or a hundredth of it, near a multiple,
        // where it is hundreds).
        const double corto = std::floor(r), largo = std::ceil(r), parte = r - corto;
        const double raro = parte <= 0.5 ? largo : corto;
        double omitidos = 0, repetidos = 0, vsyncs_asentados = 0;
        std::vector<size_t> raros;
        for (size_t j = std::max<size_t>(asentado, 1); j < d.size(); ++j) {
            const double salto = double(d[j].segundo - d[j - 1].segundo);
            ASSERT_TRUE(salto == corto || salto == largo) << "a step of " << salto << " at " << j;
            omitidos += std::max(0.0, salto - 1);
            repetidos += salto == 0;
            vsyncs_asentados += 1;
            if (salto == raro) raros.push_back(j);
        }
        EXPECT_NEAR(omitidos, vsyncs_asentados * std::max(0.0, r - 1), 1.0);
        EXPECT_NEAR(repetidos, vsyncs_asentados * std::max(0.0, 1 - r), 1.0);
        const double ideal = 1 / (parte <= 0.5 ? parte : 1 - parte);
        espaciados(raros, ideal, std::max(1.0, ideal / 100));
    }
    if (c.modo == pc::modo_ritmo::mezcla && m == 0) {
        // A scroll of a row a refresh: the row shown, the mix's weighted row, against the row
        // the vsync's real time is at, less one constant delay of a refresh at most.
        std::vector<double> retrasos;
        for (size_t j = asentado; j < d.size(); ++j) {
            const double ideal =
                double(v[j].real - casos_ritmo::fin_refresco(0)) / periodo_maquina();
            retrasos.push_back(ideal - (double(d[j].primero) + d[j].peso));
        }
        double medio = 0;
        for (double x : retrasos) medio += x;
        medio /= double(retrasos.size());
        EXPECT_GE(medio, 0);
        EXPECT_LE(medio, 1.05);
        for (size_t i = 0; i < retrasos.size(); ++i)
            ASSERT_NEAR(retrasos[i], medio, 0.05) << "at vsync " << asentado + i;
    }
}

INSTANTIATE_TEST_SUITE_P(pantallas, ritmo_casos, testing::ValuesIn(casos_ritmo::casos()),
                         [](const testing::TestParamInfo<caso>& i) {
                             std::string n = i.param.nombre;
                             for (char& ch : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

}  // namespace

namespace {

// The machine's time set afresh half way through a minute at 60 Hz: after a pause of a second
// and a half, and after a fast forward of ten seconds of the machine's. Shown in order
// throughout; half a second on, the newest ended refresh again at each vsync, by steps of one
// or two.
TEST(ritmo, sigue_a_la_maquina_tras_una_pausa_y_un_avance) {
    struct corte {
        int64_t pausa_ns, avance;
    };
    for (const corte& c : {corte{1'500'000'000, 0}, corte{0, 701}, corte{1'500'000'000, 701}}) {
        SCOPED_TRACE(testing::Message() << "pause " << c.pausa_ns << " ns, forward " << c.avance);
        const int64_t origen = casos_ritmo::origen;
        const int64_t parada_ns = origen + 30'000'000'000;
        const int64_t vuelta_ns = parada_ns + c.pausa_ns;
        const int64_t parada = pc::refrescos_en(parada_ns - origen);  // the first not made
        const int64_t vuelta = parada + c.avance;                     // the first made after
        // Refresh k ends at fin(k); before the stop, as the table's timeline.
        auto fin = [&](int64_t k) {
            return k < parada ? casos_ritmo::fin_refresco(k)
                              : vuelta_ns + pc::momento_refresco(k - vuelta + 1);
        };
        pc::ritmo r(pc::modo_ritmo::exacto);
        r.sigue_maquina(0, fin(0));
        bool vuelto = false;
        int64_t anterior = -1;
        for (int64_t j = 0;; ++j) {
            const int64_t t = origen + 3'000'000 + j * 1'000'000'000 / 60;
            if (t > origen + casos_ritmo::duracion_ns) break;
            if (!vuelto && t >= vuelta_ns) {
                r.sigue_maquina(vuelta, fin(vuelta));
                vuelto = true;
            }
            // Stopped, the last made; after, the last started (its picture a little later).
            int64_t disponible = t < parada_ns ? casos_ritmo::disponible(t) : vuelta - 1;
            if (vuelto && t - vuelta_ns >= casos_ritmo::preparado_ns) {
                disponible = vuelta;
                while (vuelta_ns + pc::momento_refresco(disponible + 1 - vuelta) +
                           casos_ritmo::preparado_ns <=
                       t)
                    ++disponible;
            }
            const pc::imagen_vsync d = r.decide(t, disponible);
            ASSERT_GE(d.primero, anterior) << "an older refresh at vsync " << j;
            const bool asentado =
                (t > origen + 5'000'000'000 && t < parada_ns) || t > vuelta_ns + 500'000'000;
            if (asentado) {
                ASSERT_LE(d.primero - anterior, 2) << "at vsync " << j;
                ASSERT_GE(d.primero - anterior, 1) << "at vsync " << j;
                ASSERT_LE(fin(d.primero), t + 200'000) << "not yet ended at vsync " << j;
                ASSERT_GT(fin(d.primero + 1), t - 200'000) << "a newer had ended at vsync " << j;
            }
            anterior = d.primero;
        }
    }
}

}  // namespace

namespace {

// A host that misses a vsync now and then (one in 300 here), at the machine's own rate and
// at 60 Hz, vsyncs a millisecond off: the vsync after a miss steps by the refreshes of both
// periods, and the others as ever; at the machine's rate each step exactly its periods.
TEST(ritmo, un_vsync_perdido_no_cambia_el_paso) {
    for (double hz : {casos_ritmo::hz_maquina(), 60.0}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        const casos_ritmo::caso c{"", hz, 0.5, true, pc::modo_ritmo::exacto};
        std::vector<casos_ritmo::vsync> v;
        std::vector<int64_t> periodos;  // the display's periods since the last vsync kept
        int64_t desde = 0;
        const std::vector<casos_ritmo::vsync> todos = casos_ritmo::vsyncs(c);
        for (size_t j = 0; j < todos.size(); ++j) {
            ++desde;
            if (j % 300 == 299) continue;
            v.push_back(todos[j]);
            periodos.push_back(desde);
            desde = 0;
        }
        const std::vector<pc::imagen_vsync> d = casos_ritmo::decisiones(c, v);
        const double r = casos_ritmo::hz_maquina() / hz;
        for (size_t j = 1; j < d.size(); ++j) {
            if (v[j].real < casos_ritmo::origen + 5'000'000'000) continue;
            const double salto = double(d[j].segundo - d[j - 1].segundo);
            const double pasos = r * double(periodos[j]);
            ASSERT_GE(salto, std::floor(pasos + 1e-3)) << "at vsync " << j;
            ASSERT_LE(salto, std::ceil(pasos - 1e-3)) << "at vsync " << j;
        }
    }
}

}  // namespace
