// Port 0x61, the system control port: one byte that the speaker's gate and enable (bits 0 and
// 1) and the keyboard's acknowledge (bit 7) share.
#pragma once

#include <cstdint>

#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_altavoz;

struct estado_puerto_b final : dispositivo {
    explicit estado_puerto_b(estado_altavoz& altavoz);
    const char* nombre() const override { return "the system control port"; }
    uint8_t lee(uint16_t puerto) override;
    void escribe(uint16_t puerto, uint8_t valor) override;

    uint8_t valor = 0;
    estado_altavoz& altavoz;
};

estado_puerto_b& puerto_b();

}  // namespace pc
