// The keyboard and its controller (ports 0x60 and 0x64), with the keyboard's typematic repeat.
#pragma once

#include <cstdint>
#include <deque>

#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_pic;

struct estado_teclado final : dispositivo {
    explicit estado_teclado(estado_pic& pic);
    const char* nombre() const override { return "the keyboard controller"; }
    uint8_t lee(uint16_t puerto) override;
    void escribe(uint16_t puerto, uint8_t valor) override;
    int64_t proximo() const override;
    void atiende(int64_t momento) override;
    // A key goes down or up on the keyboard.
    void recibe(uint8_t codigo, bool extendida, bool pulsada);
    void carga();  // the controller takes the keyboard's next byte when it can

    estado_pic& pic;
    std::deque<uint8_t> cola;  // bytes the keyboard has sent that the controller has not taken
    uint8_t dato = 0;          // port 0x60
    bool lleno = false;        // output buffer full: IRQ 1 raised
    // Typematic: the last key pressed repeats while it is held.
    uint8_t repite_codigo = 0;
    bool repite_extendida = false;
    int64_t proxima_repeticion = -1;
    bool pulsadas[2][128] = {};  // [extendida][codigo]
};

estado_teclado& teclado();

}  // namespace pc
