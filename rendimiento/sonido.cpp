// The speaker's sound: what making it costs on top of the machine's own work, for the
// fastest of the effects and for a tone too fast to hear. Prints each figure as a ratio
// against its peer of the same run, so the figures hold on any host however fast.
#include <benchmark/benchmark.h>

#include "graficos/graficos.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/altavoz.h"
#include "pc/nucleo/maquina.h"
#include "razones.h"

namespace {

// A host that takes the samples and drops them.
class oido final : public pc::anfitrion {
  public:
    size_t muestras = 0;
    bool recoge_eventos(std::vector<pc::tecla_anfitrion>&) override { return true; }
    void sincroniza(int64_t) override {}
    bool quiere_sonido() const override { return true; }
    bool toma_sonido(const int16_t*, size_t n) override {
        muestras += n;
        return true;
    }
};

void corre(benchmark::State& estado, bool escuchado, void (*programa)()) {
    oido o;
    for (auto _ : estado) {
        pc::ajustes_maquina conf;
        conf.eco = false;
        pc::arranca_maquina(conf, escuchado ? &o : nullptr);
        programa();
        pc::reparte_sonido(pc::vacia_altavoz());
        pc::detiene_maquina();
    }
    benchmark::DoNotOptimize(o.muestras);
}

// A minute of 29.8 kHz, or of silence.
void tono_inaudible() {
    pc::sound(29830);
    pc::delay(60000);
    pc::nosound();
}

void silencio() { pc::delay(60000); }

void sonido4_oido(benchmark::State& e) { corre(e, true, sonido4); }
void sonido4_sin_oido(benchmark::State& e) { corre(e, false, sonido4); }
void inaudible_oido(benchmark::State& e) { corre(e, true, tono_inaudible); }
void silencio_oido(benchmark::State& e) { corre(e, true, silencio); }

}  // namespace

int main(int argc, char** argv) {
    informe i;
    if (!mide_todo(argc, argv,
                   {{"sonido4_oido", sonido4_oido},
                    {"sonido4_sin_oido", sonido4_sin_oido},
                    {"inaudible_oido", inaudible_oido},
                    {"silencio_oido", silencio_oido}},
                   i))
        return 1;
    imprime_razon(i, "sonido4 with its sound made / unheard", "sonido4_oido", "sonido4_sin_oido",
                  "");
    imprime_razon(i, "a minute of 29.8 kHz / a minute of silence, both heard", "inaudible_oido",
                  "silencio_oido", "");
    return 0;
}
