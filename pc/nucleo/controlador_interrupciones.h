// The interrupt controller as the processor sees it: whether a line is raised, which the
// processor looks at on every call into the machine, and the acknowledge that names the
// interrupt to run.
#pragma once

#include <cstdint>

namespace pc {

class controlador_interrupciones {
  public:
    virtual ~controlador_interrupciones() = default;
    bool pedida() const { return pedidas != 0; }
    // The processor takes an interrupt: the vector to run, the line then in service; -1 when
    // none may be taken now (masked, or one in service).
    virtual int reconoce() = 0;

    uint8_t pedidas = 0;  // the request register: one bit a line
};

}  // namespace pc
