// Build tool: draws every picture and sprite the two programs read, from code, into a folder,
// and from the same art the programs' icons into another.
//
//   genera_datos CARPETA ICONOS
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "datos_generadores.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: genera_datos CARPETA ICONOS\n");
        return 2;
    }
    std::string carpeta = argv[1], iconos = argv[2];
    std::error_code error;
    std::filesystem::create_directories(carpeta, error);
    bool bien = datos::genera_presentacion(carpeta);
    bien = datos::genera_nivel(carpeta) && bien;
    bien = datos::genera_prueba(carpeta) && bien;
    if (!bien) {
        std::fprintf(stderr, "genera_datos: cannot write into %s\n", carpeta.c_str());
        return 1;
    }
    if (!datos::genera_iconos(iconos)) {
        std::fprintf(stderr, "genera_datos: cannot write into %s\n", iconos.c_str());
        return 1;
    }
    return 0;
}
