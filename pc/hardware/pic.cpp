// The interrupt controller: a device raises its line, the processor takes the highest one not
// masked while none is in service, and the handler ends it with a non-specific EOI.
#include "pc/hardware/pic.h"

#include "pc/nucleo/maquina.h"
#include "pc/hardware/teclado.h"

namespace pc {

estado_pic* pic_actual = nullptr;

namespace {

void escribe(uint16_t puerto, uint8_t valor) {
    estado_pic& p = pic();
    if (puerto == 0x20) {
        if (valor == 0x20 && p.en_servicio) {  // non-specific EOI: the highest in service
            p.en_servicio &= uint8_t(p.en_servicio - 1);
            teclado_carga();  // the controller may pass on the keyboard's next byte now
        }
    } else {
        p.mascara = valor;
    }
}

uint8_t lee(uint16_t puerto) { return puerto == 0x21 ? pic().mascara : pic().pedidas; }

}  // namespace

void instala_pic() {
    pic_actual = monta<estado_pic>();
    registra_puertos(0x20, 0x21, lee, escribe);
}

void pic_pide(int irq) { pic().pedidas |= uint8_t(1u << irq); }

}  // namespace pc
