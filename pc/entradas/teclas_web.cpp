// The PC's table of keys as the web page names them.
#include "pc/teclas_web.h"

#include "pc/entradas/teclas.h"

namespace pc {

std::vector<tecla_web> teclas_web() {
    std::vector<tecla_web> r;
    for (const tecla_pc& t : teclas_pc())
        r.push_back({t.web, uint16_t(t.codigo | (t.extendida ? 0x100 : 0))});
    return r;
}

}  // namespace pc
