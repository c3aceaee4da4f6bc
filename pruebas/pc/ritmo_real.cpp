// The real-time pacer: the wait until a moment of the machine's clock is due on the host's, a
// host that fell behind starting again from where the machine is, and a start anew after a
// pause.
#include "pc/nucleo/ritmo_real.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t ms = 1'000'000;

TEST(RitmoReal, EsperaHastaSuMomento) {
    pc::ritmo_real r;
    struct paso {
        int64_t virtual_ns, ahora_ns, espera;
        bool reinicia = false;
    } pasos[] = {
        {0, 1000, 0},                        // the start: real time begins here
        {14 * ms, 1000 + 4 * ms, 10 * ms},   // ahead: wait for it
        {28 * ms, 1000 + 40 * ms, 0},        // 12 ms late: no wait, the same start
        {42 * ms, 1000 + 32 * ms, 10 * ms},  // caught up again on the same start
        {56 * ms, 1000 + 356 * ms, 0},       // 300 ms late: a new start
        {70 * ms, 1000 + 360 * ms, 10 * ms},
        {84 * ms, 5000 * ms, 0, true},  // after a pause: a new start
        {98 * ms, 5000 * ms, 14 * ms},
    };
    for (const paso& p : pasos) {
        if (p.reinicia) r.reinicia();
        EXPECT_EQ(r.espera(p.virtual_ns, p.ahora_ns), p.espera) << p.virtual_ns / ms << " ms";
    }
}

}  // namespace
