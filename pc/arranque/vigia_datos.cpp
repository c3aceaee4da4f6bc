// Reads an opened data file beside the program, without moving its position, and names its
// fault in the host's words.
#include "pc/arranque/vigia_datos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pc/entradas/examen_datos.h"

namespace pc {

namespace {

// More than any picture or sprite of the game takes; a longer file is judged by its start.
constexpr size_t mayor_leido = 1 << 20;

std::vector<uint8_t> lee_entero(int descriptor) {
    struct stat s;
    if (fstat(descriptor, &s) != 0 || s.st_size <= 0) return {};
    std::vector<uint8_t> bytes(std::min(size_t(s.st_size), mayor_leido));
    size_t hechos = 0;
    while (hechos < bytes.size()) {
        ssize_t n = pread(descriptor, bytes.data() + hechos, bytes.size() - hechos, off_t(hechos));
        if (n <= 0) break;
        hechos += size_t(n);
    }
    bytes.resize(hechos);
    return bytes;
}

}  // namespace

bool vigia_datos::examina(const char* nombre, int descriptor) {
    if (!vistos_.insert(nombre).second) return false;
    std::vector<uint8_t> bytes = lee_entero(descriptor);
    std::string falta = examina_fichero_datos(nombre, bytes.data(), bytes.size());
    if (falta.empty()) return true;
    ultima_ = std::string(nombre) + " " + falta;
    fprintf(stderr, "%s: %s\n", programa_, ultima_.c_str());
    return true;
}

}  // namespace pc
