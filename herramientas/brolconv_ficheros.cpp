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

#include "pc/fichero_regular.h"

namespace brolconv {

void rechaza(const std::string& fichero, const std::string& motivo) {
    throw error_conversion(fichero + ": " + motivo);
}

void avisa(const std::string& fichero, const std::string& motivo) {
    fprintf(stderr, "brolconv: warning: %s: %s\n", fichero.c_str(), motivo.c_str());
}

std::string cuenta_bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

FILE* abre_entrada(const std::string& ruta) {
    const char* que_es = nullptr;
    FILE* f = pc::abre_regular(ruta.c_str(), &que_es);
    if (!f && que_es) rechaza(ruta, std::string(que_es) + ", not a regular file");
    if (!f) rechaza(ruta, strerror(errno));
    return f;
}

principio_fichero lee_principio(const std::string& ruta, size_t tope) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(abre_entrada(ruta), fclose);
    struct stat st;
    if (fstat(fileno(f.get()), &st) != 0)
        rechaza(ruta, std::string("cannot read: ") + strerror(errno));
    principio_fichero p;
    try {
        p.datos.resize(tope);
    } catch (const std::bad_alloc&) {
        rechaza(ruta, "cannot read: out of memory");
    }
    size_t n = fread(p.datos.data(), 1, tope, f.get());
    if (ferror(f.get())) rechaza(ruta, std::string("cannot read: ") + strerror(errno));
    p.datos.resize(n);
    // Short of `tope`, the read met the end; otherwise the rest is as long as fstat says.
    p.tam = n < tope ? n : std::max<uint64_t>(n, uint64_t(st.st_size));
    return p;
}

std::vector<uint8_t> lee_fichero(const std::string& ruta) {
    FILE* f = fopen(ruta.c_str(), "rb");
    if (!f) rechaza(ruta, strerror(errno));
    std::vector<uint8_t> datos;
    uint8_t trozo[65536];
    size_t n;
    while ((n = fread(trozo, 1, sizeof trozo, f)) > 0) datos.insert(datos.end(), trozo, trozo + n);
    bool mal = ferror(f);
    int e = errno;
    fclose(f);
    if (mal) rechaza(ruta, std::string("cannot read: ") + strerror(e));
    return datos;
}

namespace {

// mkstemp makes the file private; a converted picture should get the mode a new file gets.
void pon_modo_normal(int fd) {
    mode_t mascara = umask(0);
    umask(mascara);
    fchmod(fd, 0666 & ~mascara);
}

}  // namespace

std::string reserva_temporal(const std::string& ruta) {
    std::string temporal = ruta + ".XXXXXX";
    int fd = mkstemp(temporal.data());
    if (fd < 0) rechaza(ruta, std::string("cannot write: ") + strerror(errno));
    pon_modo_normal(fd);
    close(fd);
    return temporal;
}

void escribe_fichero(const std::string& ruta, const std::vector<uint8_t>& datos) {
    std::string temporal = ruta + ".XXXXXX";
    int fd = mkstemp(temporal.data());
    if (fd < 0) rechaza(ruta, std::string("cannot write: ") + strerror(errno));
    pon_modo_normal(fd);
    int e = 0;
    for (size_t hecho = 0; hecho < datos.size() && !e;) {
        ssize_t n = write(fd, datos.data() + hecho, datos.size() - hecho);
        if (n > 0)
            hecho += size_t(n);
        else if (n == 0)
            e = EIO;
        else if (errno != EINTR)
            e = errno;
    }
    if (close(fd) != 0 && !e) e = errno;
    if (!e && rename(temporal.c_str(), ruta.c_str()) != 0) e = errno;
    if (e) {
        unlink(temporal.c_str());
        rechaza(ruta, std::string("cannot write: ") + strerror(e));
    }
}

}  // namespace brolconv
