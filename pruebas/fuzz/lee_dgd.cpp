// Fuzz target: any bytes as a DGD image file, read and then drawn as the programs draw it.
#include <vector>

#include "graficos/graficos.h"
#include "objetivo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    entrada_fuzz entrada(datos, n);
    std::vector<uint8_t> pantalla(64000);
    std::vector<uint8_t> fondo(2 + 128 * 128);
    try {
        uint8_t* d = lee_dgd(entrada.nombre());
        int8_t ancho = int8_t(d[0]), alto = int8_t(d[1]);
        pon_imagen(310, 190, ancho, alto, d + 2);
        pon_imagen_guarda(300, 5, ancho, alto, d + 2, fondo.data(), pantalla.data());
        // pon_bloque takes its width as an unsigned count: callers only pass real sizes.
        if (ancho > 0 && alto > 0)
            pon_bloque(300, 5, ancho, alto, fondo.data() + 2, pantalla.data());
        pon_imagen_escalada(0, 0, 40, 30, d, pantalla.data());
    } catch (const pc::fin_programa&) {
    }
    return 0;
}
