// Finding and entering the data directory, and the hint after a file the program missed.
#include "pc/configuracion/directorio_datos.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/carpeta_programa.h"
#include "pc/idioma.h"

namespace pc {

namespace {

// Where the data lies from the executable's folder: in the build, and once installed (CMake
// gives both, from its layout of the build and of the installed tree).
constexpr const char* junto_al_programa[] = {BROL_DATOS_COMPILACION, BROL_DATOS_INSTALADOS};

}  // namespace

directorio_datos elige_datos(const std::string& opcion) {
    if (!opcion.empty()) return {directorio_datos::opcion, opcion};
    const char* variable = getenv("BROL_DATOS");
    if (variable && *variable) return {directorio_datos::variable, variable};
    std::string carpeta = carpeta_del_programa();
    if (!carpeta.empty()) {
        for (const char* relativa : junto_al_programa) {
            std::string dir = carpeta + relativa;
            if (es_directorio(dir)) return {directorio_datos::programa, dir};
        }
    }
    return {directorio_datos::actual, "."};
}

bool entra_en_datos(directorio_datos& d, std::string& error) {
    if (chdir(d.ruta.c_str()) == 0) return true;
    if (d.de == directorio_datos::opcion || d.de == directorio_datos::variable) {
        error = std::string(d.de == directorio_datos::opcion ? "--data" : "BROL_DATOS") +
                traduce(": cannot enter ") + d.ruta + ": " + strerror(errno);
        return false;
    }
    // The one beside the program that cannot be entered: the program runs where it is.
    d = {directorio_datos::actual, "."};
    return true;
}

std::string avisa_fichero_ausente(const char* programa, const directorio_datos& d,
                                  const std::string& fichero, bool linea_a_medias) {
    if (fichero.empty()) return {};
    static const char* const de_donde[] = {
        traduce_luego("the one --data names"), traduce_luego("the one BROL_DATOS names"),
        traduce_luego("the one that came with the program"),
        traduce_luego("the current one, as no data directory came with the program")};
    char actual[PATH_MAX];
    const char* dir = getcwd(actual, sizeof actual) ? actual : ".";
    std::string aviso =
        fichero + traduce(" is not in ") + dir + traduce(", the data directory (") +
        traduce(de_donde[d.de]) +
        traduce("); name the directory that has the program's files with --data DIR");
    // The program's last words may not end their line: on a terminal, where both outputs
    // meet, the hint begins a line of its own.
    bool a_medias = linea_a_medias && isatty(1) && isatty(2);
    fprintf(stderr, "%s%s: %s\n", a_medias ? "\n" : "", programa, aviso.c_str());
    return aviso;
}

}  // namespace pc
