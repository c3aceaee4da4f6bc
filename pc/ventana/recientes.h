// The last three refreshes handed over, for a pacer that shows them a refresh late: each
// with a number that is the same for the same pixels, so that a still screen is copied once.
#pragma once

#include <array>
#include <cstdint>

#include "pc/nucleo/cuadro_propio.h"

namespace pc {

struct refresco_propio {
    cuadro_propio imagen;
    uint64_t contenido = 0;  // the same number: the same pixels
};

// Whether a blend of the two shows anything of both: not for the same pixels, nor for two
// sizes of picture (the mode changed between them).
bool se_mezclan(const refresco_propio& a, const refresco_propio& b);

class refrescos_recientes {
  public:
    // A finished refresh, in place of the oldest (its pixels copied only when they may have
    // changed).
    void entrega(const cuadro& c);
    // The newest held (refresco -1 before any).
    const refresco_propio& mas_nuevo() const;
    // The one held that is nearest refresh `k`.
    const refresco_propio& cercano(int64_t k) const;

  private:
    std::array<refresco_propio, 3> refrescos_;
    uint64_t contenidos_ = 0;
};

}  // namespace pc
