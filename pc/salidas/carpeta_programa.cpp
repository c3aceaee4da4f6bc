// The folder of the running executable, read from /proc.
#include "pc/carpeta_programa.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace pc {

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

}  // namespace pc
