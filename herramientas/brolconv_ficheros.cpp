#include "herramientas/brolconv_ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brolconv {

void rechaza(const std::string& fichero, const std::string& motivo) {
    throw error_conversion(fichero + ": " + motivo);
}

void avisa(const std::string& fichero, const std::string& motivo) {
    fprintf(stderr, "brolconv: warning: %s: %s\n", fichero.c_str(), motivo.c_str());
}

std::string cuenta_bytes(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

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
