// Opening a host file for reading only when it is a regular file, at once, without blocking;
// and by its name in any letter case, as DOS does.
#include "pc/fichero_regular.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "pc/idioma.h"

namespace pc {

namespace {

const char* nombra_tipo(mode_t modo) {
    if (S_ISDIR(modo)) return traduce_luego("a directory");
    if (S_ISFIFO(modo)) return traduce_luego("a FIFO");
    if (S_ISCHR(modo)) return traduce_luego("a character device");
    if (S_ISBLK(modo)) return traduce_luego("a block device");
    if (S_ISSOCK(modo)) return traduce_luego("a socket");
    return traduce_luego("not a regular file");
}

FILE* cierra(int fd) {
    int e = errno;
    close(fd);
    errno = e;
    return nullptr;
}

}  // namespace

FILE* abre_regular(const char* ruta, const char** que_es) {
    // Without O_NONBLOCK a FIFO's open waits for a writer, before fstat can tell what it is.
    int fd = open(ruta, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0) return cierra(fd);
    if (!S_ISREG(st.st_mode)) {
        if (que_es) *que_es = nombra_tipo(st.st_mode);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return cierra(fd);
    }
    int banderas = fcntl(fd, F_GETFL);
    if (banderas < 0 || fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0) return cierra(fd);
    FILE* f = fdopen(fd, "rb");
    return f ? f : cierra(fd);
}

FILE* abre_como_dos(const char* ruta) {
    FILE* f = abre_regular(ruta);
    if (f || !*ruta) return f;
    std::string nombre = ruta;
    size_t barra = nombre.rfind('/');
    std::string dir = barra == std::string::npos ? "." : nombre.substr(0, barra);
    std::string base = barra == std::string::npos ? nombre : nombre.substr(barra + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) return nullptr;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, base.c_str()) == 0) {
            f = abre_regular((dir + "/" + e->d_name).c_str());
            if (f) break;
        }
    }
    closedir(d);
    return f;
}

}  // namespace pc
