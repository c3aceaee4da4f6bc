// Test program: text on the text screen, a key, a fade of every DAC register to black over 64
// retraces, and a key to end. The window tests take screenshots between the keys.
#include "graficos/graficos.h"
#include "pc/arranque.h"
#include "pc/pc.h"

namespace {

void principal() {
    modgraf(3);
    pc::imprime(
        "\n  \xAD"
        "Hola! Texto de prueba: \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\n");
    for (int i = 0; i < 20; ++i)
        pc::imprime("  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\n");
    pc::getch();
    uint8_t dac[768];
    pc::escribe_puerto(0x3C7, 0);
    for (uint8_t& c : dac) c = pc::lee_puerto(0x3C9);
    for (int paso = 0; paso < 64; ++paso) {
        for (uint8_t& c : dac) c = c ? uint8_t(c - 1) : 0;
        espera_retrazo();
        pc::escribe_puerto(0x3C8, 0);
        for (uint8_t c : dac) pc::escribe_puerto(0x3C9, c);
    }
    pc::getch();
}

}  // namespace

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "funde_texto", principal); }
