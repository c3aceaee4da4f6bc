// Test program: a 440 Hz tone on the speaker for four seconds, then a quarter of silence.
#include "pc/arranque.h"
#include "pc/pc.h"

namespace {

void principal() {
    pc::sound(440);
    pc::delay(4000);
    pc::nosound();
    pc::delay(250);
}

}  // namespace

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "pitido", principal); }
