// Where the assembled machine takes its inputs: the keys go to the keyboard, the mouse to its
// driver, and what changes either is told to the listeners (--record-keys).
#pragma once

#include "pc/controladores/raton.h"
#include "pc/hardware/teclado.h"
#include "pc/nucleo/dispositivo.h"
#include "pc/nucleo/entradas.h"

namespace pc {

struct entradas_equipo final : dispositivo, receptor_entradas {
    entradas_equipo(estado_teclado& teclado, estado_raton& raton);
    const char* nombre() const override { return "the inputs"; }
    void recibe(const evento_entrada& e) override;

    estado_teclado& teclado;
    estado_raton& raton;
};

}  // namespace pc
