// The interrupt controller: a device raises its line, the processor takes the highest one not
// masked while none is in service, and the handler ends it with a non-specific EOI.
#include "pc/hardware/pic.h"

#include "pc/nucleo/maquina.h"

namespace pc {

estado_pic::estado_pic() {
    registra_puertos(*this, 0x20, 0x21);
    la_maquina().pic = this;
}

void estado_pic::escribe(uint16_t puerto, uint8_t valor) {
    if (puerto == 0x20) {
        if (valor == 0x20 && en_servicio) {  // non-specific EOI: the highest in service
            en_servicio &= uint8_t(en_servicio - 1);
            if (tras_fin) tras_fin();
        }
    } else {
        mascara = valor;
    }
}

uint8_t estado_pic::lee(uint16_t puerto) { return puerto == 0x21 ? mascara : pedidas; }

// Interrupts 8 to 15 are the lines 0 to 7, as the BIOS programs the controller.
int estado_pic::reconoce() {
    uint8_t listas = pedidas & ~mascara;
    if (!listas || en_servicio) return -1;
    int irq = __builtin_ctz(listas);
    pedidas &= uint8_t(~(1u << irq));
    en_servicio |= uint8_t(1u << irq);
    return 8 + irq;
}

estado_pic& pic() { return busca_dispositivo<estado_pic>(); }

}  // namespace pc
