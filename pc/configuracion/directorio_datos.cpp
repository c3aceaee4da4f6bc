// Finding and entering the data directory, and the hint after a file the program missed.
#include "pc/configuracion/directorio_datos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

// Where the data lies from the executable's folder: in the build, and once installed (CMake
// gives both, from its layout of the build and of the installed tree).
constexpr const char* junto_al_programa[] = {BROL_DATOS_COMPILACION, BROL_DATOS_INSTALADOS};

// The folder of the running executable, links resolved, with its last '/'; empty if unknown.
std::string carpeta_del_programa() {
    char ruta[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta);
    if (n <= 0 || size_t(n) == sizeof ruta) return {};
    std::string r(ruta, size_t(n));
    return r.substr(0, r.rfind('/') + 1);
}

bool es_directorio(const std::string& ruta) {
    struct stat s {};
    return stat(ruta.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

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
                ": cannot enter " + d.ruta + ": " + strerror(errno);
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
        "the one --data names", "the one BROL_DATOS names", "the one that came with the program",
        "the current one, as no data directory came with the program"};
    char actual[PATH_MAX];
    const char* dir = getcwd(actual, sizeof actual) ? actual : ".";
    std::string aviso = fichero + " is not in " + dir + ", the data directory (" + de_donde[d.de] +
                        "); name the directory that has the program's files with --data DIR";
    // The program's last words may not end their line: on a terminal, where both outputs
    // meet, the hint begins a line of its own.
    bool a_medias = linea_a_medias && isatty(1) && isatty(2);
    fprintf(stderr, "%s%s: %s\n", a_medias ? "\n" : "", programa, aviso.c_str());
    return aviso;
}

}  // namespace pc
