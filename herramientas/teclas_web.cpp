// teclas_web FILE.js: writes the web page's table of keys, from KeyboardEvent.code to scan
// code set 1, made from the PC's table, so that the page and the machine name the same keys.
#include <cstdio>

#include "pc/entradas/teclas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("Usage: teclas_web FILE.js\n", stderr);
        return 2;
    }
    FILE* f = fopen(argv[1], "w");
    if (!f) {
        perror(argv[1]);
        return 1;
    }
    fputs(
        "// Made by teclas_web from the PC's table of keys (pc/teclas.cpp): KeyboardEvent.code,\n"
        "// the key's place whatever the layout, to scan code set 1, 0x100 marking the keys\n"
        "// that send 0xE0 first.\n"
        "var codigos_teclas = {\n",
        f);
    for (const pc::tecla_pc& t : pc::teclas_pc())
        fprintf(f, "    %s: 0x%03x,\n", t.web, t.codigo | (t.extendida ? 0x100 : 0));
    fputs("};\n", f);
    return fclose(f) == 0 ? 0 : 1;
}
