// efectos N [HOST OPTIONS]: plays the library's sound effect N (1 to 4) on the speaker, then
// a quarter of a second of silence, so that its end is heard, and is in a --wav, whole.
#include <cstdio>
#include <cstring>

#include "graficos/graficos.h"
#include "pc/arranque.h"
#include "pc/idioma.h"
#include "pc/pc.h"
#include "pc/version.h"

namespace {

constexpr const char* uso = pc::traduce_luego(
    "Usage: efectos N [HOST OPTIONS]\n"
    "  N: 1 to 4, the sound effect to play: sonido (rising), sonido2 (falling), sonido3 (down\n"
    "  and up), sonido4 (two sweeps crossing)\n");

void (*efecto)() = nullptr;

void principal() {
    efecto();
    pc::delay(250);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printf("%s%s", pc::traduce(uso), pc::texto_ayuda);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            printf("efectos %s\n", pc::version_brol);
            return 0;
        }
    }
    static void (*const efectos[])() = {sonido, sonido2, sonido3, sonido4};
    if (argc < 2 || std::strlen(argv[1]) != 1 || argv[1][0] < '1' || argv[1][0] > '4') {
        fputs(pc::traduce(uso), stderr);
        return 2;
    }
    efecto = efectos[argv[1][0] - '1'];
    argv[1] = argv[0];  // the host options follow the program's name
    return pc::ejecuta(argc - 1, argv + 1, "efectos", principal);
}
