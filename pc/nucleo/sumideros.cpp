// The sinks: each refresh's picture is made once, only when some sink wants it, and handed to
// each one with whether it changed since that sink's last one; the sound goes the same way.
#include <cstdio>

#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

bool falla(maquina& m, maquina::sumidero_registrado& r) {
    fprintf(stderr, "%s: %s\n", m.conf.titulo.c_str(), r.s->error().c_str());
    r.s = nullptr;  // it has removed its file; it takes nothing more
    return false;
}

// Refresh k's picture to each sink that wants it; with `solo_nuevo`, only to those that were
// last given another one.
bool reparte(int64_t k, bool solo_nuevo) {
    maquina& m = la_maquina();
    bool hecho = false, bien = true;
    for (size_t i = 0; i < m.sumideros.size(); ++i) {
        auto& r = m.sumideros[i];
        if (!r.s || !r.s->quiere_cuadro(k)) continue;
        if (!hecho) m.pantalla->escanea(k, m.imagen), hecho = true;
        uint64_t generacion = m.pantalla->generacion();
        m.imagen.cambiado = r.visto != generacion;
        if (solo_nuevo && !m.imagen.cambiado) continue;
        r.visto = generacion;
        if (!r.s->toma_cuadro(m.imagen)) bien = falla(m, r);
    }
    return bien;
}

}  // namespace

// The places of the sinks taken off go; the backend stays first.
void registra_sumidero(sumidero* s) {
    maquina& m = la_maquina();
    std::erase_if(m.sumideros, [](const maquina::sumidero_registrado& r) { return !r.s; });
    m.sumideros.push_back({s});
    m.oido = m.oido || s->quiere_sonido();
}

// Only its place is emptied: a sink may be taken off while the others are being given a
// picture.
void retira_sumidero(sumidero* s) {
    for (auto& r : la_maquina().sumideros)
        if (r.s == s) r.s = nullptr;
}

bool reparte_cuadro(int64_t k) { return reparte(k, false); }

// The next refresh's number: the program has ended before it, and nothing else will run.
bool reparte_ultimo_cuadro() { return reparte(la_maquina().refresco, true); }

bool reparte_sonido(const std::vector<int16_t>& muestras) {
    maquina& m = la_maquina();
    bool bien = true;
    if (muestras.empty()) return true;
    for (size_t i = 0; i < m.sumideros.size(); ++i) {
        auto& r = m.sumideros[i];
        if (r.s && r.s->quiere_sonido() && !r.s->toma_sonido(muestras.data(), muestras.size()))
            bien = falla(m, r);
    }
    return bien;
}

bool completa_sumideros() {
    maquina& m = la_maquina();
    bool bien = true;
    for (auto& r : m.sumideros)
        if (r.s && !r.s->completa()) bien = falla(m, r);
    m.sumideros.clear();
    return bien;
}

}  // namespace pc
