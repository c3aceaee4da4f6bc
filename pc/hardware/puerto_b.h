// Port 0x61, the system control port: one byte that the speaker's gate and enable (bits 0 and
// 1) and the keyboard's acknowledge (bit 7) share.
#pragma once

#include <cstdint>

#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_puerto_b : dispositivo {
    uint8_t valor = 0;
};

extern estado_puerto_b* puerto_b_actual;
inline estado_puerto_b& puerto_b() { return *puerto_b_actual; }

void instala_puerto_b();

}  // namespace pc
