// teclas_web FILE.js: writes the web page's table of keys, from KeyboardEvent.code to scan
// code set 1, made from the PC's table, so that the page and the machine name the same keys.
#include "pc/teclas_web.h"

#include <cstdio>
#include <string>

#include "pc/fichero_entero.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("Usage: teclas_web FILE.js\n", stderr);
        return 2;
    }
    std::string texto =
        "// Made by teclas_web from the PC's table of keys (pc/entradas/teclas.cpp):\n"
        "// KeyboardEvent.code, the key's place whatever the layout, to scan code set 1, 0x100\n"
        "// marking the keys that send 0xE0 first.\n"
        "var codigos_teclas = {\n";
    for (const pc::tecla_web& t : pc::teclas_web()) {
        char linea[96];
        snprintf(linea, sizeof linea, "    %s: 0x%03x,\n", t.codigo, unsigned(t.escaneo));
        texto += linea;
    }
    texto += "};\n";
    std::string error;
    if (pc::escribe_fichero(argv[1], texto, error)) return 0;
    fprintf(stderr, "teclas_web: %s\n", error.c_str());
    return 1;
}
