// The presentation's figures over the pacer's cases, taken a second at a time: the refreshes
// shown, left out and blended, the display's rate and the delays from a refresh's end to its
// vsync, against what the decisions and the cases' timelines say; the sound's queue and
// underruns; and the line that shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "pc/presentacion/estadisticas.h"
#include "pruebas/pc/casos_ritmo.h"

namespace {

using casos_ritmo::caso;

class estadisticas_casos : public testing::TestWithParam<caso> {};

TEST_P(estadisticas_casos, cuentan_lo_que_el_ritmo_decidio) {
    const caso& c = GetParam();
    const std::vector<casos_ritmo::vsync> v = casos_ritmo::vsyncs(c);
    const std::vector<pc::imagen_vsync> d = casos_ritmo::decisiones(c, v);

    pc::estadisticas_presentacion e;
    double mostrados = 0, omitidos = 0, mezclados = 0, segundos = 0, vsyncs = 0, peor = 0;
    int64_t siguiente = v.front().medido + 1'000'000'000;
    auto suma = [&] {
        const pc::resumen_presentacion r = e.resume();
        mostrados += r.mostrados * r.segundos;
        omitidos += r.omitidos * r.segundos;
        mezclados += r.mezclados * r.segundos;
        vsyncs += r.hz_pantalla * r.segundos;
        segundos += r.segundos;
        peor = std::max(peor, r.retraso_maximo_ms);
        return r;
    };
    std::vector<double> retrasos;
    for (size_t j = 0; j < d.size(); ++j) {
        if (v[j].medido >= siguiente) {
            suma();
            siguiente += 1'000'000'000;
        }
        e.anota_vsync(v[j].medido, d[j]);
        if (d[j].primero >= 0) {
            const int64_t fin =
                casos_ritmo::fin_refresco(d[j].peso > 0 ? d[j].segundo : d[j].primero);
            retrasos.push_back(std::max<double>(0, double(v[j].medido - fin) / 1e6));
        }
    }
    const pc::resumen_presentacion ultimo = suma();

    std::set<int64_t> vistos;
    int64_t n_mezclas = 0;
    for (const pc::imagen_vsync& x : d) {
        if (x.primero < 0) continue;
        vistos.insert(x.primero);
        if (x.peso > 0) {
            vistos.insert(x.segundo);
            ++n_mezclas;
        }
    }
    EXPECT_NEAR(mostrados, double(vistos.size()), 1e-6);
    EXPECT_NEAR(omitidos, double(*vistos.rbegin() - *vistos.begin() + 1) - double(vistos.size()),
                1e-6);
    EXPECT_NEAR(mezclados, double(n_mezclas), 1e-6);
    EXPECT_NEAR(vsyncs, double(v.size() - 1), 1e-6);
    EXPECT_NEAR(segundos, double(v.back().medido - v.front().medido) / 1e9, 1e-9);
    if (c.hz > 0) {
        EXPECT_NEAR(vsyncs / segundos, c.hz, c.hz * 1e-3);
    }

    // The worst delay, to a nanosecond; the last second's 99th percentile within its tenth of a
    // millisecond above the true one.
    EXPECT_NEAR(peor, *std::max_element(retrasos.begin(), retrasos.end()), 1e-5);
    std::vector<double> finales(
        retrasos.end() - std::ptrdiff_t(ultimo.hz_pantalla * ultimo.segundos), retrasos.end());
    std::sort(finales.begin(), finales.end());
    const double p99 = finales[size_t(std::ceil(0.99 * double(finales.size()))) - 1];
    EXPECT_GE(ultimo.retraso_p99_ms, p99 - 1e-5);
    EXPECT_LE(ultimo.retraso_p99_ms, p99 + 0.1);
}

INSTANTIATE_TEST_SUITE_P(pantallas, estadisticas_casos, testing::ValuesIn(casos_ritmo::casos()),
                         [](const testing::TestParamInfo<caso>& i) {
                             std::string n = i.param.nombre;
                             for (char& ch : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

TEST(estadisticas_presentacion, la_cola_de_sonido_por_tramos) {
    pc::estadisticas_presentacion e;
    const int64_t niveles[] = {900, 1100, 1000};
    const int64_t vacios[] = {2, 2, 5};
    for (int i = 0; i < 3; ++i) e.anota_sonido(niveles[i], vacios[i]);
    pc::resumen_presentacion r = e.resume();
    ASSERT_TRUE(r.con_sonido);
    EXPECT_DOUBLE_EQ(r.cola_ms, 1000.0 / 48);
    EXPECT_DOUBLE_EQ(r.cola_minima_ms, 900.0 / 48);
    EXPECT_DOUBLE_EQ(r.cola_maxima_ms, 1100.0 / 48);
    EXPECT_EQ(r.vacios, 3);
    EXPECT_NE(pc::formatea(r).find("; sound 20.8 ms queued (18.8 to 22.9), 3 underruns"),
              std::string::npos)
        << pc::formatea(r);
    // The next stretch counts from the last: one more underrun, a queue of its own.
    e.anota_sonido(480, 6);
    r = e.resume();
    EXPECT_EQ(r.vacios, 1);
    EXPECT_DOUBLE_EQ(r.cola_maxima_ms, 10);
    // A stretch without sound says nothing of it.
    r = e.resume();
    EXPECT_FALSE(r.con_sonido);
    EXPECT_EQ(pc::formatea(r).find("sound"), std::string::npos) << pc::formatea(r);
}

TEST(estadisticas_presentacion, la_linea_dice_cada_cifra) {
    pc::resumen_presentacion r;
    r.hz_pantalla = 59.94;
    r.mostrados = 59.94;
    r.omitidos = 10.146;
    r.mezclados = 0;
    r.retraso_p99_ms = 14.2;
    r.retraso_maximo_ms = 14.27;
    EXPECT_EQ(pc::formatea(r),
              "display 59.94 Hz; a second 59.9 refreshes shown, 10.1 left out, 0.0 blended; "
              "refresh end to vsync 99% 14.2 ms, worst 14.3 ms");
}

}  // namespace
