// A whole file through the output helper.
#include "pc/fichero_entero.h"

#include "pc/fichero_salida.h"

namespace pc {

bool escribe_fichero(const std::string& ruta, std::string_view bytes, std::string& error) {
    fichero_salida f;
    if (!f.abre(ruta, error)) return false;
    if (!f.escribe(bytes.data(), bytes.size())) return error = f.fallo(), false;
    return f.completa(error);
}

}  // namespace pc
