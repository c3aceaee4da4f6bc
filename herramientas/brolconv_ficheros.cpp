/*
 * Opens, reads and writes the converter's files and prints its messages. Failures leave through
 * rechaza or a direct throw as error_conversion, while avisa and informa write to stderr and let
 * the work go on. lee_principio builds on abre_entrada, so both refuse the same kinds of file.
 */
#include "herramientas/brolconv_ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "pc/fichero_entero.h"
#include "pc/fichero_regular.h"
#include "pc/idioma.h"

namespace brolconv {

void rechaza(const std::string& fichero, const std::string& motivo) {
    throw error_conversion(fichero + ": " + motivo);
}

void avisa(const std::string& fichero, const std::string& motivo) {
    // The whole line is the translatable format, so a translation must keep both %s, file first.
    fprintf(stderr, pc::traduce("brolconv: warning: %s: %s\n"), fichero.c_str(), motivo.c_str());
}

void informa(const std::string& fichero, const std::string& texto) {
    fprintf(stderr, "brolconv: %s: %s\n", fichero.c_str(), texto.c_str());
}

std::string cuenta_bytes(uint64_t n) {
    return std::to_string(n) + (n == 1 ? pc::traduce(" byte") : pc::traduce(" bytes"));
}

FILE* abre_entrada(const std::string& ruta) {
    const char* que_es = nullptr;
    FILE* f = pc::abre_regular(ruta.c_str(), &que_es);
    // A description in que_es means the wrong kind of file; without one the reason is taken from
    // errno.
    if (!f && que_es) rechaza(ruta, std::string(que_es) + pc::traduce(", not a regular file"));
    if (!f) rechaza(ruta, strerror(errno));
    return f;
}

principio_fichero lee_principio(const std::string& ruta, size_t tope) {
    // Closes the file on every way out, including when rechaza throws.
    std::unique_ptr<FILE, int (*)(FILE*)> f(abre_entrada(ruta), fclose);
    struct stat st;
    if (fstat(fileno(f.get()), &st) != 0)
        rechaza(ruta, std::string(pc::traduce("cannot read: ")) + strerror(errno));
    principio_fichero p;
    try {
        // The full tope is allocated before reading, however short the file, and trimmed
        // afterwards.
        p.datos.resize(tope);
    } catch (const std::bad_alloc&) {
        rechaza(ruta, pc::traduce("cannot read: out of memory"));
    }
    size_t n = fread(p.datos.data(), 1, tope, f.get());
    if (ferror(f.get())) rechaza(ruta, std::string(pc::traduce("cannot read: ")) + strerror(errno));
    // From here tam is at least datos.size(), even if fstat gave a smaller size.
    p.datos.resize(n);
    // Short of `tope`, the read met the end; otherwise the rest is as long as fstat says.
    p.tam = n < tope ? n : std::max<uint64_t>(n, uint64_t(st.st_size));
    return p;
}

void escribe_fichero(const std::string& ruta, const std::vector<uint8_t>& datos) {
    std::string error;
    if (!pc::escribe_fichero(
            ruta, std::string_view(reinterpret_cast<const char*>(datos.data()), datos.size()),
            error))
        throw error_conversion(error);
}

}  // namespace brolconv
