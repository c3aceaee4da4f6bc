// The interrupt controller, ports 0x20 and 0x21: requests, the one in service, the mask, and
// the end of interrupt.
#pragma once

#include <cstdint>

#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_pic : dispositivo {
    uint8_t pedidas = 0;      // request register
    uint8_t en_servicio = 0;  // in-service register
    uint8_t mascara = 0;
};

extern estado_pic* pic_actual;
inline estado_pic& pic() { return *pic_actual; }

void instala_pic();
void pic_pide(int irq);  // a device raises its interrupt line

}  // namespace pc
