// The one error policy of the sinks that write one file.
#include "pc/salidas/sumidero_fichero.h"

#include "pc/idioma.h"

namespace pc {

bool sumidero_fichero::falla(const std::string& motivo) {
    if (error_.empty()) {
        error_ = !f_.fallo().empty() ? f_.fallo()
                 : !motivo.empty()   ? motivo
                                     : f_.nombre() + traduce(": cannot write");
    }
    f_.descarta();
    return false;
}

bool sumidero_fichero::cierra() {
    if (!f_.fallo().empty()) return falla();
    std::string error;
    return f_.completa(error) || falla(error);
}

}  // namespace pc
