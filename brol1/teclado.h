// brol1's own keyboard handler: while it is installed, interrupt 9 only keeps the state of six
// keys in `teclas`, and no key reaches the BIOS.
#pragma once

#include <cstdint>

enum indice_tecla { arriba, abajo, izquierda, derecha, espacio, escape };

uint8_t* instala_teclado();
void teclado_int();
void restaura_teclado();
