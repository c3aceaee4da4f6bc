// Opening a host file for reading only when it is a regular file, at once, without blocking.
#include "pc/fichero_regular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace pc
