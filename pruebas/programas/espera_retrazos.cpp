// Test program: does nothing but wait for 701 vertical retraces, about ten seconds.
#include "graficos/graficos.h"
#include "pc/arranque.h"

namespace {

void principal() {
    for (int i = 0; i < 701; ++i) espera_retrazo();
}

}  // namespace

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "espera_retrazos", principal); }
