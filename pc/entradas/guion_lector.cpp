// A key script checked before the run, then read as the run goes and delivered at each refresh.
#include <limits>
#include <stdexcept>

#include "pc/entradas/guion.h"
#include "pc/idioma.h"

namespace pc {

namespace {

// Checks a whole script in one pass, then reads it again during the run to deliver its events.
// prepara_guion validates each line and notes the offset and line number where each run of
// non-decreasing refreshes begins. From those, lector_guion sets up one cursor per run for the
// keys and another for the mouse, each holding its next event, and siguiente merges them by
// refresh. entrada_guion creates that reader at its first delivery, so the script must have been
// prepared by then.
constexpr size_t buffer_comprobacion = 1 << 16;
// With up to max_linea_guion bytes of an unfinished line kept, over half the buffer is still free
// for the next read.
constexpr size_t buffer_tramo = 2 * (max_linea_guion + 1);

std::string en_linea(const fuente_guion& f, int64_t linea, const std::string& que) {
    return f.nombre() + ":" + std::to_string(linea) + ": " + que;
}

}  // namespace

// Lines in order of refresh are the common case and need nothing kept; where the refresh goes
// back a new run begins, which the run reads on its own and merges with the others.
bool prepara_guion(std::shared_ptr<fuente_guion> fuente, guion_teclas& g, std::string& error) {
    // Emptied first and filled only at the end, so after a failure g has no source and entrega
    // does nothing with it.
    g = guion_teclas{};
    lector_lineas lineas(*fuente, 0, std::numeric_limits<int64_t>::max(), 1, buffer_comprobacion);
    std::vector<guion_teclas::tramo> tramos = {{0, 1}};
    int64_t ultimo = 0;
    std::vector<dato_guion> datos;
    std::string_view linea;
    for (;;) {
        auto r = lineas.siguiente(linea, error);
        if (r == lector_lineas::fallo) return false;
        if (r == lector_lineas::fin) break;
        evento_entrada e;
        std::string que;
        switch (lee_linea_guion(linea, e, que)) {
            case linea_guion::vacia:
                // A line with no event may still carry a datum, which is kept; either way it takes
                // no part in the order of refreshes.
                if (dato_guion d; lee_dato_guion(linea, d)) datos.push_back(std::move(d));
                continue;
            case linea_guion::mala: return error = en_linea(*fuente, lineas.numero(), que), false;
            case linea_guion::evento: break;
        }
        // Refreshes 5, 9, 9, 3, 4, 1 make three runs: 5 9 9, then 3 4, then 1. An equal refresh
        // stays in its run.
        if (e.refresco < ultimo) {
            if (tramos.size() == max_tramos_guion)
                return error = en_linea(*fuente, lineas.numero(),
                                        traduce("the refresh goes back more than ") +
                                            std::to_string(max_tramos_guion - 1) +
                                            traduce(" times: sort the lines by refresh")),
                       false;
            tramos.push_back({lineas.inicio(), lineas.numero()});
        }
        ultimo = e.refresco;
    }
    g.fuente = std::move(fuente);
    g.tramos = std::move(tramos);
    g.fin = lineas.posicion();
    g.datos = std::move(datos);
    return true;
}

bool lee_guion(const std::string& texto, const std::string& nombre, guion_teclas& g,
               std::string& error) {
    return prepara_guion(std::make_shared<fuente_guion>(texto, nombre), g, error);
}

// Keys and mouse need cursors of their own because entrega takes all the keys due before any mouse
// event; a shared cursor would be stuck behind the first mouse event it met.
lector_guion::lector_guion(const guion_teclas& g) : fuente_(g.fuente) {
    for (bool de_raton : {false, true}) {
        auto& cursores = cursores_[de_raton];
        cursores.reserve(g.tramos.size());
        for (size_t i = 0; i < g.tramos.size(); ++i) {
            // A run ends where the next begins: starts at 0, 120 and 300 with the end at 450 give
            // 0-120, 120-300 and 300-450.
            int64_t hasta = i + 1 < g.tramos.size() ? g.tramos[i + 1].inicio : g.fin;
            cursores.push_back({lector_lineas(*g.fuente, g.tramos[i].inicio, hasta,
                                              g.tramos[i].linea, buffer_tramo),
                                false,
                                {}});
            avanza(cursores.back(), de_raton);
        }
    }
}

// Moves the cursor to its run's next event of the wanted kind, skipping the other kind; at the end
// of the run hay stays false and siguiente passes it over.
void lector_guion::avanza(cursor& c, bool de_raton) {
    c.hay = false;
    std::string_view linea;
    std::string error;
    while (!c.hay) {
        auto r = c.lineas.siguiente(linea, error);
        if (r == lector_lineas::fallo) throw std::runtime_error(error);
        if (r == lector_lineas::fin) return;
        std::string que;
        switch (lee_linea_guion(linea, c.e, que)) {
            case linea_guion::vacia: break;
            case linea_guion::mala:
                throw std::runtime_error(
                    en_linea(*fuente_, c.lineas.numero(),
                             que + traduce(" (the script changed during the run)")));
            case linea_guion::evento:
                c.hay = (c.e.tipo != evento_entrada::tecla) == de_raton;
                break;
        }
    }
}

bool lector_guion::siguiente(bool de_raton, int64_t hasta, evento_entrada& e) {
    // The earliest due; at one refresh, the first run's, which comes first in the file.
    cursor* primero = nullptr;
    for (cursor& c : cursores_[de_raton])
        if (c.hay && c.e.refresco <= hasta && (!primero || c.e.refresco < primero->e.refresco))
            primero = &c;
    if (!primero) return false;
    // Copied before avanza, which overwrites the cursor's event.
    e = primero->e;
    avanza(*primero, de_raton);
    return true;
}

void entrada_guion::entrega(int64_t k, receptor_entradas& r) {
    if (!guion_.fuente) return;
    // Each call delivers what is due up to k, so if refreshes are skipped their events still come,
    // late but in order.
    if (!lector_) lector_ = std::make_unique<lector_guion>(guion_);
    evento_entrada e;
    while (lector_->siguiente(false, k, e)) r.recibe(e);
    while (lector_->siguiente(true, k, e)) r.recibe(e);
}

}  // namespace pc
