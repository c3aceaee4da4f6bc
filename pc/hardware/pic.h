// The interrupt controller, ports 0x20 and 0x21: requests, the one in service, the mask, and
// the end of interrupt.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/nucleo/controlador_interrupciones.h"
#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_pic final : dispositivo, controlador_interrupciones {
    estado_pic();
    const char* nombre() const override { return "the interrupt controller"; }
    uint8_t lee(uint16_t puerto) override;
    void escribe(uint16_t puerto, uint8_t valor) override;
    int reconoce() override;
    void pide(int irq) { pedidas |= uint8_t(1u << irq); }  // a device raises its line

    uint8_t en_servicio = 0;  // in-service register
    uint8_t mascara = 0;
    // What an end of interrupt lets go on: the keyboard controller passes its next byte.
    std::function<void()> tras_fin;
};

estado_pic& pic();

}  // namespace pc
