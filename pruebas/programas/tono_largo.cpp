// Test program: the speaker kept busy for ten minutes, a note changing every tenth of a second,
// for the window's sound queue to be measured over a long stretch (--frames cuts it shorter).
#include "pc/arranque.h"
#include "pc/pc.h"

namespace {

void principal() {
    for (int i = 0; i < 6000; ++i) {
        pc::sound(unsigned(220 + 20 * (i % 12)));
        pc::delay(100);
    }
    pc::nosound();
}

}  // namespace

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "tono_largo", principal); }
