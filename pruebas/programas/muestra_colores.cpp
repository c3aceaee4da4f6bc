// Test program: mode 19 with a known picture through the DAC (colour 1 with a border of
// colour 2, set to pure red and pure green), until a key.
#include <initializer_list>

#include "graficos/graficos.h"
#include "pc/arranque.h"
#include "pc/pc.h"

namespace {

void principal() {
    modgraf(19);
    pc::escribe_puerto(0x3C8, 1);
    for (uint8_t c : std::initializer_list<uint8_t>{63, 0, 0, 0, 63, 0})
        pc::escribe_puerto(0x3C9, c);
    static uint8_t pantalla[64000];
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            pantalla[y * 320 + x] = (x < 10 || x >= 310 || y < 10 || y >= 190) ? 2 : 1;
    vuelca_pantalla(pantalla);
    pc::getch();
    modgraf(3);
}

}  // namespace

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "muestra_colores", principal); }
