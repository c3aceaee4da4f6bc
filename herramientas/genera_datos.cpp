// Build tool: draws every picture and sprite the two programs read, from code, into a folder.
//
//   genera_datos CARPETA
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "datos_generadores.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: genera_datos CARPETA\n");
        return 2;
    }
    std::string carpeta = argv[1];
    std::error_code error;
    std::filesystem::create_directories(carpeta, error);
    bool bien = datos::genera_presentacion(carpeta);
    bien = datos::genera_nivel(carpeta) && bien;
    bien = datos::genera_prueba(carpeta) && bien;
    if (!bien) {
        std::fprintf(stderr, "genera_datos: cannot write into %s\n", carpeta.c_str());
        return 1;
    }
    return 0;
}
