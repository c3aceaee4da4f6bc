// A picture that keeps its own copy of a refresh's indices and DAC, for a sink that needs it
// after the call that gave it (to draw it again, to encode it on another thread).
#pragma once

#include <cstdint>
#include <vector>

#include "pc/nucleo/anfitrion.h"

namespace pc {

struct cuadro_propio {
    int ancho = 0, alto = 0;
    std::vector<uint8_t> indices;
    uint8_t dac[256][3] = {};
    int64_t refresco = -1;

    void copia(const cuadro& c);
    bool vacio() const { return indices.empty(); }
    // The same pixels in the same colours.
    bool igual(const cuadro& c) const;
    // A picture that points into this one, valid while it lives and is not changed.
    cuadro vista() const;
};

}  // namespace pc
