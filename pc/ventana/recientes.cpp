// The last refreshes handed over to a pacer, the oldest given up for each new one.
#include "pc/ventana/recientes.h"

#include <algorithm>
#include <cstdlib>

namespace pc {

namespace {

// Holds three refreshes ordered by their refresh number, not by slot: entrega writes over the
// lowest-numbered one, and the readers search by number. The content number that entrega gives
// lets se_mezclan tell a repeated picture from a new one without comparing pixels.
constexpr auto por_refresco = [](const refresco_propio& a, const refresco_propio& b) {
    return a.imagen.refresco < b.imagen.refresco;
};

}  // namespace

void refrescos_recientes::entrega(const cuadro& c) {
    auto mas_nuevo = std::max_element(refrescos_.begin(), refrescos_.end(), por_refresco);
    auto viejo = std::min_element(refrescos_.begin(), refrescos_.end(), por_refresco);
    if (c.cambiado || mas_nuevo->imagen.vacio()) {
        viejo->imagen.copia(c);
        viejo->contenido = ++contenidos_;
    } else if (viejo != mas_nuevo) {
        *viejo = *mas_nuevo;
    }
    // An unchanged refresh keeps the newest's content number: with 7, 8 and 9 held, an unchanged
    // 10 makes slot 7 a copy of 9 numbered 10.
    viejo->imagen.refresco = c.refresco;
}

bool se_mezclan(const refresco_propio& a, const refresco_propio& b) {
    return a.contenido != b.contenido && a.imagen.ancho == b.imagen.ancho &&
           a.imagen.alto == b.imagen.alto;
}

const refresco_propio& refrescos_recientes::mas_nuevo() const {
    return *std::max_element(refrescos_.begin(), refrescos_.end(), por_refresco);
}

const refresco_propio& refrescos_recientes::cercano(int64_t k) const {
    return *std::min_element(refrescos_.begin(), refrescos_.end(), [k](auto& a, auto& b) {
        // A filled slot goes before an empty one, whatever the distances.
        if (a.imagen.vacio() != b.imagen.vacio()) return b.imagen.vacio();
        return std::abs(a.imagen.refresco - k) < std::abs(b.imagen.refresco - k);
    });
}

}  // namespace pc
