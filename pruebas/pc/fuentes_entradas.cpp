// The machine's inputs: the sources are asked at every refresh, in the order they were
// registered, before its picture goes out and again after it; the listeners hear each input
// that changed the keyboard or the mouse, at its refresh; a source can stop the run.
#include <utility>
#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/teclado.h"
#include "pc/nucleo/entradas.h"

namespace {

// Brings one event at one refresh, and keeps the refreshes it was asked at.
class fuente_fija final : public pc::fuente_entradas {
  public:
    fuente_fija(int64_t k, pc::evento_entrada e) : k_(k), e_(e) {}
    void entrega(int64_t k, pc::receptor_entradas& r) override {
        preguntas.push_back(k);
        if (k == k_) r.recibe(e_);
    }
    std::vector<int64_t> preguntas;

  private:
    int64_t k_;
    pc::evento_entrada e_;
};

// Brings one event after refresh k's picture, and keeps, for each time it was asked, the
// refresh and the number of the machine's next refresh.
class fuente_tardia final : public pc::fuente_entradas {
  public:
    fuente_tardia(int64_t k, pc::evento_entrada e) : k_(k), e_(e) {}
    void entrega(int64_t, pc::receptor_entradas&) override {}
    void entrega_tras_espera(int64_t k, pc::receptor_entradas& r) override {
        preguntas.push_back({k, pc::la_maquina().refresco});
        if (k == k_) r.recibe(e_);
    }
    std::vector<std::pair<int64_t, int64_t>> preguntas;

  private:
    int64_t k_;
    pc::evento_entrada e_;
};

class oyente_que_guarda final : public pc::oyente_entradas {
  public:
    void anota(const pc::evento_entrada& e) override { oidos.push_back(e); }
    std::vector<pc::evento_entrada> oidos;
};

// Stops the run at refresh 3, as a signal would.
class fuente_que_para final : public pc::fuente_entradas {
  public:
    void entrega(int64_t k, pc::receptor_entradas&) override {
        if (k == 3) throw pc::fin_programa{130};
    }
};

constexpr pc::evento_entrada tecla_a(bool pulsada) {
    return {.tipo = pc::evento_entrada::tecla, .codigo = 0x1E, .pulsada = pulsada};
}

class Entradas : public MaquinaPrueba {};

TEST_F(Entradas, LasFuentesEntreganEnSuOrdenYElOyenteOyeLosCambios) {
    fuente_fija pulsa(2, tecla_a(true)), suelta(2, tecla_a(false)), otra_vez(4, tecla_a(false));
    oyente_que_guarda oyente;
    pc::registra_fuente(&pulsa);
    pc::registra_fuente(&suelta);
    pc::registra_fuente(&otra_vez);
    pc::registra_oyente(&oyente);
    pc::avanza_hasta(pc::momento_refresco(5));
    EXPECT_EQ(pulsa.preguntas, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(suelta.preguntas, pulsa.preguntas);
    // Pressed, then released at the same refresh; released again at 4, which changes nothing.
    ASSERT_EQ(oyente.oidos.size(), 2u);
    EXPECT_TRUE(oyente.oidos[0].pulsada);
    EXPECT_FALSE(oyente.oidos[1].pulsada);
    for (const pc::evento_entrada& e : oyente.oidos) {
        EXPECT_EQ(e.refresco, 2);
        EXPECT_EQ(e.codigo, 0x1E);
    }
    EXPECT_FALSE(pc::teclado().pulsadas[0][0x1E]);
    ASSERT_TRUE(pc::kbhit());
    EXPECT_EQ(pc::getch(), 'a');
}

TEST_F(Entradas, LoQueLlegaTrasLaEsperaCuentaComoDeSuRefresco) {
    fuente_tardia pulsa(2, tecla_a(true)), suelta(3, tecla_a(false));
    oyente_que_guarda oyente;
    pc::registra_fuente(&pulsa);
    pc::registra_fuente(&suelta);
    pc::registra_oyente(&oyente);
    pc::avanza_hasta(pc::momento_refresco(4) - 1);
    // Asked once a refresh, each time after its picture went out.
    EXPECT_EQ(pulsa.preguntas,
              (std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    ASSERT_EQ(oyente.oidos.size(), 2u);
    EXPECT_TRUE(oyente.oidos[0].pulsada);
    EXPECT_EQ(oyente.oidos[0].refresco, 2);
    EXPECT_FALSE(oyente.oidos[1].pulsada);
    EXPECT_EQ(oyente.oidos[1].refresco, 3);
    ASSERT_TRUE(pc::kbhit());
    EXPECT_EQ(pc::getch(), 'a');
}

TEST_F(Entradas, UnaFuentePuedeParar) {
    fuente_que_para para;
    fuente_fija despues(0, tecla_a(true));
    pc::registra_fuente(&para);
    pc::registra_fuente(&despues);
    EXPECT_EQ(estado_al_terminar([] { pc::avanza_hasta(pc::momento_refresco(5)); }), 130);
    EXPECT_EQ(m().refresco, 3) << "refresh 3 never went out";
    EXPECT_EQ(despues.preguntas, (std::vector<int64_t>{0, 1, 2})) << "the run stopped at once";
}

}  // namespace
