// Keys held by several sources at once: down at the first press, up at the last release.
#include "pc/entradas/teclas_unidas.h"

namespace pc {

namespace {

// Notes the key each source holds and counts the holders of each key, so that only a count leaving
// or reaching zero adds to the output. The prefix is part of the count's key: "enter" counts under
// 28, "kpenter" under 156.
int clave(const tecla_pc& t) { return t.extendida * 128 + t.codigo; }

}  // namespace

void teclas_unidas::pulsa(uint32_t fuente, const tecla_pc& t,
                          std::vector<tecla_anfitrion>& salida) {
    if (!fuentes_.emplace(fuente, &t).second) return;
    if (cuenta_[clave(t)]++ == 0) salida.push_back({t.codigo, t.extendida, true});
}

void teclas_unidas::suelta(uint32_t fuente, std::vector<tecla_anfitrion>& salida) {
    auto f = fuentes_.find(fuente);
    if (f == fuentes_.end()) return;
    const tecla_pc& t = *f->second;
    fuentes_.erase(f);
    auto c = cuenta_.find(clave(t));
    if (--c->second > 0) return;
    cuenta_.erase(c);
    salida.push_back({t.codigo, t.extendida, false});
}

void teclas_unidas::suelta_todas(std::vector<tecla_anfitrion>& salida,
                                 const std::function<bool(uint32_t)>& cual) {
    // The sources are gathered first because suelta erases from fuentes_, which would invalidate
    // the loop's iterator.
    std::vector<uint32_t> sueltas;
    for (const auto& [fuente, t] : fuentes_)
        if (!cual || cual(fuente)) sueltas.push_back(fuente);
    for (uint32_t fuente : sueltas) suelta(fuente, salida);
}

}  // namespace pc
