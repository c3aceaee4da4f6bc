// The arithmetic of real-time pacing.
#include "pc/nucleo/ritmo_real.h"

namespace pc {

int64_t ritmo_real::espera(int64_t virtual_ns, int64_t ahora_ns) {
    constexpr int64_t retraso_maximo = 250'000'000;
    if (!en_marcha_ || ahora_ns - (origen_ + virtual_ns) > retraso_maximo) {
        origen_ = ahora_ns - virtual_ns;
        en_marcha_ = true;
    }
    int64_t meta = origen_ + virtual_ns;
    return meta > ahora_ns ? meta - ahora_ns : 0;
}

}  // namespace pc
