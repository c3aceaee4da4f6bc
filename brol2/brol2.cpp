// The sprite test: a sprite over a picture, moved 3 pixels per arrow key until Ctrl+Q. It is
// drawn straight on the screen and never erased, so it leaves a trail.
#include "brol2/brol2.h"

#include "graficos/graficos.h"
#include "pc/pc.h"

void principal_brol2() {
    uint8_t* calzoncillo = lee_dgd("brol2.rub");
    modgraf(19);
    pon_pcx("brol2.pcx");
    uint16_t columna = 100, fila = 100;
    auto dibuja = [&] {
        pon_imagen(int16_t(columna), int16_t(fila), int8_t(calzoncillo[0]), int8_t(calzoncillo[1]),
                   calzoncillo + 2);
    };
    dibuja();
    for (;;) {
        if (pc::kbhit()) {
            int8_t tecla1 = int8_t(pc::getch());
            if (tecla1 == 17) {  // Ctrl+Q
                modgraf(3);
                return;
            }
            if (tecla1 == 0) {
                int8_t tecla2 = int8_t(pc::getch());
                switch (tecla2) {
                    case 72: fila = uint16_t(fila - 3); break;
                    case 75: columna = uint16_t(columna - 3); break;
                    case 77: columna = uint16_t(columna + 3); break;
                    case 80: fila = uint16_t(fila + 3); break;
                    default: break;
                }
            }
        }
        dibuja();
    }
}
