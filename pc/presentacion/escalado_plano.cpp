// The plain via: what every host can run, and the tails the vector vias leave.
#include "pc/presentacion/escalado_filas.h"

namespace pc {

void ensancha_fila_plana(const uint32_t* colores, const int* fuente, const uint32_t* pesos,
                         size_t n, uint32_t* ancha) {
    for (size_t x = 0; x < n; ++x) {
        const uint32_t* c = colores + fuente[x];
        uint32_t peso = pesos[x] & 0xFFFF;
        ancha[x] = peso ? mezcla(c[0], c[1], peso) : c[0];
    }
}

void mezcla_filas_plana(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso, size_t n,
                        uint32_t* salida) {
    for (size_t x = 0; x < n; ++x) salida[x] = mezcla(arriba[x], abajo[x], peso);
}

}  // namespace pc
