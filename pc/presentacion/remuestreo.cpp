// The cubic resampler: each output sample is the Catmull-Rom curve through the four input
// samples around its place, which moves on by 1 / ratio input samples at each.
#include "pc/presentacion/remuestreo.h"

#include <algorithm>
#include <cmath>

namespace pc {

void remuestreador::convierte(const int16_t* entrada, size_t n, double razon,
                              std::vector<int16_t>& salida) {
    pendientes_.insert(pendientes_.end(), entrada, entrada + n);
    const double paso = 1 / razon;
    while (posicion_ + 2 < double(pendientes_.size())) {
        const size_t i = size_t(posicion_);
        const float f = float(posicion_ - double(i));
        const float p0 = pendientes_[i - 1], p1 = pendientes_[i], p2 = pendientes_[i + 1],
                    p3 = pendientes_[i + 2];
        const float y =
            p1 +
            0.5f * f *
                (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)));
        salida.push_back(int16_t(std::clamp(std::lround(y), -32768L, 32767L)));
        posicion_ += paso;
    }
    // Keep one sample before the next output's.
    const size_t usados = size_t(posicion_) - 1;
    pendientes_.erase(pendientes_.begin(), pendientes_.begin() + std::ptrdiff_t(usados));
    posicion_ -= double(usados);
}

void remuestreador::reinicia() {
    pendientes_.assign(1, 0);
    posicion_ = 1;
}

}  // namespace pc
