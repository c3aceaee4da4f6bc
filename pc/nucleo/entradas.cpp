// The machine's inputs: the sources asked at each refresh, the listeners told of what changed,
// and the backend as a source of its own keys, mouse and close.
#include "pc/nucleo/entradas.h"

#include "pc/nucleo/maquina.h"

namespace pc {

void registra_fuente(fuente_entradas* f) { la_maquina().fuentes.push_back(f); }

void registra_oyente(oyente_entradas* o) { la_maquina().oyentes.push_back(o); }

void pon_receptor(receptor_entradas* r) { la_maquina().receptor = r; }

void anota_entrada(evento_entrada e) {
    maquina& m = la_maquina();
    e.refresco = m.refresco;
    for (oyente_entradas* o : m.oyentes) o->anota(e);
}

void entrega_entradas(int64_t k) {
    maquina& m = la_maquina();
    for (fuente_entradas* f : m.fuentes) f->entrega(k, *m.receptor);
}

// The host's keys as they came, then where its mouse is over the picture and its buttons.
void anfitrion::entrega(int64_t, receptor_entradas& r) {
    std::vector<tecla_host> teclas;
    if (!recoge_eventos(teclas)) throw fin_programa{0};
    for (const tecla_host& t : teclas)
        r.recibe({.tipo = evento_entrada::tecla,
                  .codigo = t.codigo,
                  .extendida = t.extendida,
                  .pulsada = t.pulsada});
    double x, y;
    uint8_t botones;
    if (!lee_raton(x, y, botones)) return;
    r.recibe({.tipo = evento_entrada::movimiento, .x = int(x * 640), .y = int(y * 200)});
    for (int b = 0; b < 3; ++b)
        r.recibe({.tipo = evento_entrada::boton,
                  .codigo = uint8_t(b),
                  .pulsada = bool(botones & (1 << b))});
}

}  // namespace pc
