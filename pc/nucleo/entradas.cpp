// The machine's inputs: the sources asked at each refresh, the listeners told of what changed,
// and the backend as a source of its own keys, mouse and close.
#include "pc/nucleo/entradas.h"

#include "pc/nucleo/maquina.h"

namespace pc {

void registra_fuente(fuente_entradas* f) { la_maquina().fuentes.push_back(f); }

void registra_oyente(oyente_entradas* o) { la_maquina().oyentes.push_back(o); }

void pon_receptor(receptor_entradas* r) { la_maquina().receptor = r; }

void anota_entrada(const evento_entrada& e) {
    for (oyente_entradas* o : la_maquina().oyentes) o->anota(e);
}

namespace {

// The machine's receiver, each input stamped with the refresh it reaches the machine at.
class receptor_sellado final : public receptor_entradas {
  public:
    receptor_sellado(receptor_entradas& r, int64_t k) : r_(r), k_(k) {}
    void recibe(const evento_entrada& e) override {
        evento_entrada sellado = e;
        sellado.refresco = k_;
        r_.recibe(sellado);
    }

  private:
    receptor_entradas& r_;
    int64_t k_;
};

}  // namespace

void entrega_entradas(int64_t k) {
    maquina& m = la_maquina();
    receptor_sellado r(*m.receptor, k);
    for (fuente_entradas* f : m.fuentes) f->entrega(k, r);
}

void entrega_entradas_tras_espera(int64_t k) {
    maquina& m = la_maquina();
    receptor_sellado r(*m.receptor, k);
    for (fuente_entradas* f : m.fuentes) f->entrega_tras_espera(k, r);
}

// Where the host's mouse is over the picture and its buttons: before the picture, which shows
// the mouse's cursor where it is.
void anfitrion::entrega(int64_t, receptor_entradas& r) {
    double x, y;
    uint8_t botones;
    if (!lee_raton(x, y, botones)) return;
    r.recibe({.tipo = evento_entrada::movimiento, .x = int(x * 640), .y = int(y * 200)});
    for (int b = 0; b < 3; ++b)
        r.recibe({.tipo = evento_entrada::boton,
                  .codigo = uint8_t(b),
                  .pulsada = bool(botones & (1 << b))});
}

// The host's keys, polled once the wait for the refresh's time is over.
void anfitrion::entrega_tras_espera(int64_t, receptor_entradas& r) {
    std::vector<tecla_anfitrion> teclas;
    if (!recoge_eventos(teclas)) throw fin_programa{0};
    for (const tecla_anfitrion& t : teclas)
        r.recibe({.tipo = evento_entrada::tecla,
                  .codigo = t.codigo,
                  .extendida = t.extendida,
                  .pulsada = t.pulsada});
}

}  // namespace pc
