// Keys from several sources, the host's keyboard and gamepads, reach the machine as from one
// keyboard: a PC key goes down when the first source holding it presses, and up only when the
// last one lets go.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "pc/entradas/teclas.h"
#include "pc/nucleo/anfitrion.h"

namespace pc {

class teclas_unidas {
  public:
    // Source `fuente` (a host key, a gamepad's button) presses PC key `t`, or lets go of what
    // it held; what reaches the machine, if anything, is added to `salida`. A source that
    // presses again while it holds, or lets go of nothing, changes nothing.
    void pulsa(uint32_t fuente, const tecla_pc& t, std::vector<tecla_anfitrion>& salida);
    void suelta(uint32_t fuente, std::vector<tecla_anfitrion>& salida);
    // Lets go of every source that `cual` picks (a gamepad unplugged): all, without one.
    void suelta_todas(std::vector<tecla_anfitrion>& salida,
                      const std::function<bool(uint32_t)>& cual = nullptr);
    bool sostiene(uint32_t fuente) const { return fuentes_.count(fuente) != 0; }

  private:
    std::map<uint32_t, const tecla_pc*> fuentes_;  // each source holding, and its key
    std::map<int, int> cuenta_;                    // sources holding each key, by its code
};

}  // namespace pc
