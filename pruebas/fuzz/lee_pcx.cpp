// Fuzz target: any bytes as a PCX file, through both loaders.
#include <vector>

#include "graficos/graficos.h"
#include "objetivo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    entrada_fuzz entrada(datos, n);
    std::vector<uint8_t> pantalla(64000);
    try {
        carga_pcx(entrada.nombre(), pantalla.data());
        pon_pcx(entrada.nombre());
    } catch (const pc::fin_programa&) {
    }
    return 0;
}
