// Two sinks that want different refreshes: each is told that the picture changed exactly when
// it differs from the last one that sink was given, however many refreshes it skipped.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/vga.h"
#include "pc/nucleo/cuadro_propio.h"
#include "pc/pc.h"

namespace {

// Takes the refreshes in `quiere`, and keeps for each whether it was told of a change and
// whether the picture really differs from the one it had.
class sumidero_prueba final : public pc::sumidero {
  public:
    explicit sumidero_prueba(std::set<int64_t> quiere) : quiere_(std::move(quiere)) {}
    bool quiere_cuadro(int64_t k) const override { return quiere_.count(k) > 0; }
    bool toma_cuadro(const pc::cuadro& c) override {
        tomados.push_back({c.refresco, c.cambiado, ultimo_.vacio() || !ultimo_.igual(c)});
        ultimo_.copia(c);
        return true;
    }
    struct tomado {
        int64_t refresco;
        bool cambiado, distinto;
        bool operator==(const tomado&) const = default;
    };
    std::vector<tomado> tomados;

  private:
    std::set<int64_t> quiere_;
    pc::cuadro_propio ultimo_;
};

class Sumideros : public MaquinaPrueba {};

TEST_F(Sumideros, CadaUnoVeElCambioDesdeSuUltimoCuadro) {
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    sumidero_prueba todos({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), algunos({2, 4, 8, 9});
    pc::registra_sumidero(&todos);
    pc::registra_sumidero(&algunos);
    // A pixel after refresh 4 and a colour after refresh 6: both seen by the sink that takes
    // every refresh at once, and by the other one only at its next refresh, 8.
    pc::avanza_hasta(pc::momento_refresco(4) + 1);
    pc::escribe_memoria(0xA000, 100, 7);
    pc::avanza_hasta(pc::momento_refresco(6) + 1);
    pc::escribe_puerto(0x3C8, 0);
    for (int i = 0; i < 3; ++i) pc::escribe_puerto(0x3C9, 40);
    pc::avanza_hasta(pc::momento_refresco(10) + 1);

    using t = sumidero_prueba::tomado;
    EXPECT_EQ(todos.tomados, (std::vector<t>{{1, true, true},
                                             {2, false, false},
                                             {3, false, false},
                                             {4, false, false},
                                             {5, true, true},
                                             {6, false, false},
                                             {7, true, true},
                                             {8, false, false},
                                             {9, false, false},
                                             {10, false, false}}));
    EXPECT_EQ(
        algunos.tomados,
        (std::vector<t>{{2, true, true}, {4, false, false}, {8, true, true}, {9, false, false}}));
    EXPECT_TRUE(pc::completa_sumideros());
}

}  // namespace
