// Where each refresh's picture and sound come from: the display adapter scans its memory out,
// the speaker's changes become samples. The sinks and the clock reach them through these.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/nucleo/anfitrion.h"

namespace pc {

class fuente_cuadro {
  public:
    virtual ~fuente_cuadro() = default;
    // The picture of refresh k, into `c`; its indices stay valid until the machine runs on.
    virtual void escanea(int64_t k, cuadro& c) = 0;
    // Changes with every picture that may differ from the one before.
    virtual uint64_t generacion() const = 0;
};

class fuente_sonido {
  public:
    virtual ~fuente_sonido() = default;
    // The samples up to `momento`, from the changes since the last call; valid until the next.
    virtual const std::vector<int16_t>& sintetiza(int64_t momento) = 0;
};

}  // namespace pc
