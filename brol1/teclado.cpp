#include "brol1/teclado.h"

#include "pc/pc.h"

namespace {

uint8_t teclas[6];

// The interrupt 9 vector found at installation.
struct {
    bool guardado;
    uint16_t desplazamiento, segmento;
} antiguo;

const bool a_cero = (pc::registra_reinicio(teclas, sizeof teclas),
                     pc::registra_reinicio(&antiguo, sizeof antiguo), true);

constexpr uint16_t vector_9 = 9 * 4;

void pon_vector(uint16_t desplazamiento, uint16_t segmento) {
    // Both words change with interrupts off, so no key finds half of each.
    pc::desactiva_interrupciones();
    pc::escribe_palabra(0, vector_9, desplazamiento);
    pc::escribe_palabra(0, vector_9 + 2, segmento);
    pc::activa_interrupciones();
}

}  // namespace

uint8_t* instala_teclado() {
    antiguo.desplazamiento = pc::lee_palabra(0, vector_9);
    antiguo.segmento = pc::lee_palabra(0, vector_9 + 2);
    antiguo.guardado = true;
    uint32_t rutina = pc::registra_rutina(teclado_int);
    pon_vector(uint16_t(rutina), uint16_t(rutina >> 16));
    return teclas;
}

// Press codes store 1 and release codes (press + 0x80) store 0; anything else, the 0xE0
// prefix of the cursor block included, changes nothing.
void teclado_int() {
    static const uint8_t codigos[6] = {0x48, 0x50, 0x4B, 0x4D, 0x39, 0x01};
    uint8_t codigo = pc::lee_puerto(0x60);
    for (int i = 0; i < 6; ++i) {
        if (codigo == codigos[i])
            teclas[i] = 1;
        else if (codigo == uint8_t(codigos[i] | 0x80))
            teclas[i] = 0;
    }
    pc::escribe_puerto(0x61, 0x80);  // acknowledge to the keyboard, as whole bytes
    pc::escribe_puerto(0x61, 0x00);
    pc::escribe_puerto(0x20, 0x20);  // end of interrupt
}

void restaura_teclado() {
    if (!antiguo.guardado) return;
    pon_vector(antiguo.desplazamiento, antiguo.segmento);
}
