// A fresh headless machine for each test, with nothing echoed to standard output.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "pc/configuracion/configuracion.h"
#include "pc/dos/dos.h"
#include "pc/equipo/equipo.h"
#include "pc/nucleo/maquina.h"

class MaquinaPrueba : public ::testing::Test {
  protected:
    void SetUp() override { arranca(pc::configuracion{}); }
    void TearDown() override { pc::detiene_maquina(); }

    // Starts again with other settings; their key script, if any, is the machine's input.
    void arranca(pc::configuracion conf) {
        pc::detiene_maquina();
        conf.eco = false;
        pc::arranca_maquina(conf, nullptr);
        guion_ = std::make_unique<pc::entrada_guion>(conf.guion);
        pc::registra_fuente(guion_.get());
    }

    pc::maquina& m() { return pc::la_maquina(); }

    // Takes every block that both heaps have left.
    static void agota_memoria() {
        for (uint32_t n : {4096u, 256u, 16u}) {
            while (pc::toma_memoria(n)) {
            }
            while (pc::toma_memoria_cercana(uint16_t(n))) {
            }
        }
    }

    // Runs code that ends the program and gives its exit status.
    template <typename F>
    int estado_al_terminar(F&& f) {
        try {
            f();
        } catch (const pc::fin_programa& fin) {
            return fin.estado;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

  private:
    std::unique_ptr<pc::entrada_guion> guion_;
};
