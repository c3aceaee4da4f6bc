// The clock to the end of the longest run --frames allows: every refresh at its exact moment,
// each after the last, and the waits that programs ask for near the end without overflow.
#include <climits>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/vga.h"

namespace {

// The start of refresh k worked out in 128 bits.
constexpr int64_t momento_exacto(int64_t k) {
    return int64_t(__int128(k) * pc::ns_por_refresco_num / pc::ns_por_refresco_den);
}

static_assert(__int128(pc::momento_refresco(pc::limite_refrescos)) + pc::espera_maxima <= INT64_MAX,
              "a longest wait after the last refresh fits");
static_assert(__int128(momento_exacto(pc::limite_refrescos + 1)) + pc::espera_maxima > INT64_MAX,
              "and the limit is the most that does");

TEST(RelojAlLimite, LosMomentosSonExactosHastaElUltimo) {
    // The same as the 64-bit product wherever that did not overflow: every timing before.
    std::mt19937_64 azar(1);
    constexpr int64_t sin_desborde = INT64_MAX / pc::ns_por_refresco_num;  // 641938475
    for (int i = 0; i < 200000; ++i) {
        int64_t k = int64_t(azar() % uint64_t(sin_desborde + 1));
        if (i < 2000) k = i;
        ASSERT_EQ(pc::momento_refresco(k), k * pc::ns_por_refresco_num / pc::ns_por_refresco_den)
            << k;
    }
    // Exact past it, to the last refresh a run can reach and the one after, always forward.
    const std::pair<int64_t, int64_t> tramos[] = {
        {sin_desborde - 3000, sin_desborde + 3000},
        {pc::limite_refrescos - 3000, pc::limite_refrescos + 2},
    };
    for (auto [desde, hasta] : tramos) {
        for (int64_t k = desde; k <= hasta; ++k) {
            ASSERT_EQ(pc::momento_refresco(k), momento_exacto(k)) << k;
            ASSERT_GT(pc::momento_refresco(k), pc::momento_refresco(k - 1)) << k;
        }
    }
}

// A machine that has run `--frames limite_refrescos` for all but `quedan` refreshes (headless
// and silent: a host would have had the sound of all those years made on the way).
class RelojAlFinal : public MaquinaPrueba {
  protected:
    void arranca_al_final(int64_t quedan) {
        pc::configuracion conf;
        conf.max_refrescos = pc::limite_refrescos;
        arranca(conf);
        m().refresco = pc::limite_refrescos - quedan;
        m().ahora = pc::momento_refresco(m().refresco) - 1000000;
        m().proximo = pc::proximo_evento();
    }
};

std::vector<int64_t> retrazos;  // when each wait for the retrace saw it begin

TEST_F(RelojAlFinal, LasEsperasMasLargasLleganAlUltimoRefresco) {
    struct caso {
        const char* espera;
        void (*f)();
    };
    const caso casos[] = {
        {"sleep", [] { pc::sleep(UINT_MAX); }},
        {"delay", [] { pc::delay(UINT_MAX); }},
        {"the retrace",
         [] {
             for (;;) {
                 while (pc::lee_puerto(0x3DA) & 0x08) {
                 }
                 while (!(pc::lee_puerto(0x3DA) & 0x08)) {
                 }
                 retrazos.push_back(pc::la_maquina().ahora);
             }
         }},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.espera);
        retrazos.clear();
        arranca_al_final(4);
        EXPECT_EQ(estado_al_terminar(c.f), 124);
        // The run ends at the moment of the refresh past the last, exactly.
        EXPECT_EQ(m().refresco, pc::limite_refrescos);
        EXPECT_EQ(m().ahora, momento_exacto(pc::limite_refrescos));
    }
    // Polling jumps to each change of the status port: each retrace seen as it begins.
    ASSERT_EQ(retrazos.size(), 4u);
    for (size_t i = 0; i < retrazos.size(); ++i)
        EXPECT_EQ(retrazos[i], momento_exacto(pc::limite_refrescos - 4 + int64_t(i))) << i;
}

// The display's status port follows the frame at the end as at the start.
TEST_F(RelojAlFinal, ElRetrazoSigueElCuadro) {
    for (int64_t k : {int64_t(1), pc::limite_refrescos - 2}) {
        int64_t inicio = pc::momento_refresco(k);
        EXPECT_EQ(pc::vga_estado_entrada(inicio) & 0x08, 0x08) << k;
        EXPECT_EQ(pc::vga_estado_entrada(inicio - 1) & 0x08, 0) << k;
        EXPECT_EQ(pc::vga_estado_entrada(inicio + 7000000) & 0x09, 0) << k;
        EXPECT_EQ(pc::vga_proximo_cambio(inicio - 1), inicio) << k;
        EXPECT_EQ(pc::vga_proximo_cambio(pc::momento_refresco(k + 1) - 1),
                  pc::momento_refresco(k + 1))
            << k;
    }
}

}  // namespace
