#include "graficos/graficos.h"
#include "graficos/interno.h"

void detiene(bool teclado, const char* mensaje, const char* fichero) {
    modgraf(3);
#ifdef GRAFICOS_BROL1
    if (teclado) restaura_teclado();
#else
    (void)teclado;  // brol2 installs no keyboard handler
#endif
    if (fichero)
        pc::imprime(mensaje, fichero);
    else
        pc::imprime("%s", mensaje);
    pc::termina(1);
}
