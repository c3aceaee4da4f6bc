// The help that --help and the manual pages share: the host options' lines from their table,
// the form of key scripts beside the names of their keys, and the hotkeys from theirs.
#include "pc/ayuda.h"

#include "pc/configuracion/atajos.h"
#include "pc/configuracion/opciones.h"
#include "pc/entradas/teclas.h"
#include "pc/idioma.h"

namespace pc {

std::vector<ayuda_opcion> ayuda_opciones() {
    std::vector<ayuda_opcion> r;
    for (const opcion_host& o : opciones_host())
        r.push_back({o.nombre, o.corto ? o.corto : "", o.argumento ? o.argumento : "", ayuda_de(o),
                     o.clave ? o.clave : ""});
    return r;
}

std::string ayuda_guiones() {
    return traduce(
        "A key script (--keys) has one event a line, REFRESH KEY ACTION: REFRESH counts display "
        "refreshes since the machine started (0 first), ACTION is down or up. '#' starts a "
        "comment; blank lines are ignored. A line REFRESH mouse X Y puts the mouse at X 0-639, "
        "Y 0-199, in the mouse driver's units, and REFRESH lbutton|rbutton|mbutton down|up "
        "presses and releases its buttons.");
}

std::string ayuda_teclas_guion() { return lista_teclas(); }

std::vector<ayuda_atajo> ayuda_atajos() {
    std::vector<ayuda_atajo> r;
    for (const linea_atajo& l : lineas_atajos()) r.push_back({l.teclas, l.ayuda});
    return r;
}

}  // namespace pc
