// Output files made under a temporary name and renamed into place when whole.
#include "pc/fichero_salida.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/idioma.h"
#include "pc/salidas/temporales.h"

namespace pc {

namespace {

// The process's umask, read once: setting and restoring it is the only way to learn it.
mode_t mascara() {
    static const mode_t m = [] {
        mode_t v = umask(0);
        umask(v);
        return v;
    }();
    return m;
}

std::string motivo(const std::string& ruta, int numero) {
    return ruta + traduce(": cannot write: ") + strerror(numero);
}

}  // namespace

std::string ruta_absoluta(const std::string& ruta) {
    if (ruta.empty() || ruta[0] == '/') return ruta;
    char actual[PATH_MAX];
    if (!getcwd(actual, sizeof actual)) return ruta;
    return std::string(actual) + "/" + ruta;
}

bool comprueba_destino(const std::string& ruta, std::string& error) {
    struct stat st;
    if (lstat(ruta.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = motivo(ruta, errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    error = ruta + traduce(": cannot write: ") +
            (S_ISDIR(st.st_mode)   ? traduce("it is a directory")
             : S_ISLNK(st.st_mode) ? traduce("it is a symbolic link (name the file itself)")
                                   : traduce("it is not a regular file"));
    return false;
}

bool crea_carpeta(const std::string& ruta, std::string& error) {
    for (size_t i = 1; i <= ruta.size(); ++i) {
        if (i < ruta.size() && ruta[i] != '/') continue;
        std::string parcial = ruta.substr(0, i);
        if (mkdir(parcial.c_str(), 0777) != 0 && errno != EEXIST) {
            error = traduce("cannot make ") + parcial + ": " + strerror(errno);
            return false;
        }
    }
    return true;
}

bool fichero_salida::abre(const std::string& ruta, std::string& error, bool reemplaza) {
    descarta();
    if (!comprueba_destino(ruta, error)) return false;
    reemplaza_ = reemplaza;
    nombre_ = ruta;
    ruta_ = ruta_absoluta(ruta);
    size_t barra = ruta_.rfind('/');
    // The temporary's name is the target's with 8 bytes more, cut to what a name may hold.
    std::string base = ruta_.substr(barra + 1);
    if (base.size() > NAME_MAX - 8) base.resize(NAME_MAX - 8);
    temporal_ = ruta_.substr(0, barra + 1) + "." + base + ".XXXXXX";
    // mkstemp makes a new file with O_EXCL: nothing that stood there is followed or reused.
    int fd = crea_temporal(temporal_);
    if (fd < 0) {
        error = motivo(ruta, errno);
        temporal_.clear();
        return false;
    }
    fchmod(fd, 0666 & ~mascara());
    f_ = fdopen(fd, "wb");
    if (!f_) {
        error = motivo(ruta, errno);
        close(fd);
        descarta();
        return false;
    }
    errno_ = 0;
    return true;
}

bool fichero_salida::conserva_modo(std::string& error) {
    struct stat antes;
    if (!f_ || stat(ruta_.c_str(), &antes) != 0 || !S_ISREG(antes.st_mode)) return true;
    int fd = fileno(f_);
    // An owner this process may not give is no error: the group alone, or neither.
    if (fchown(fd, antes.st_uid, antes.st_gid) != 0) (void)!fchown(fd, uid_t(-1), antes.st_gid);
    if (fchmod(fd, antes.st_mode & 07777) == 0) return true;
    error = nombre_ + traduce(": cannot keep its mode: ") + strerror(errno);
    return false;
}

bool fichero_salida::escribe(const void* datos, size_t n) {
    if (errno_) return false;
    if (fwrite(datos, 1, n, f_) != n) errno_ = errno ? errno : EIO;
    return !errno_;
}

bool fichero_salida::situa(long posicion) {
    if (errno_) return false;
    if (fseek(f_, posicion, SEEK_SET) != 0) errno_ = errno;
    return !errno_;
}

std::string fichero_salida::fallo() const {
    if (!errno_ && !(f_ && ferror(f_))) return "";
    return motivo(nombre_, errno_ ? errno_ : EIO);
}

bool fichero_salida::completa(std::string& error) {
    if (!f_) return error = nombre_ + traduce(": cannot write: it is not open"), false;
    if (!errno_ && (fflush(f_) != 0 || ferror(f_))) errno_ = errno ? errno : EIO;
    if (fclose(f_) != 0 && !errno_) errno_ = errno;
    f_ = nullptr;
    if (!errno_ && !pon_nombre()) errno_ = errno;
    if (errno_) {
        error = motivo(nombre_, errno_);
        descarta();
        return false;
    }
    olvida_temporal(temporal_);
    temporal_.clear();
    return true;
}

// Over what has the name, or only where nothing has: a file system that cannot rename so
// takes a link, which fails the same way.
bool fichero_salida::pon_nombre() {
    if (reemplaza_) return rename(temporal_.c_str(), ruta_.c_str()) == 0;
#if defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, temporal_.c_str(), AT_FDCWD, ruta_.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) return false;
#endif
    if (link(temporal_.c_str(), ruta_.c_str()) != 0) return false;
    unlink(temporal_.c_str());
    return true;
}

bool escribe_fichero(const std::string& ruta, const void* datos, size_t n, std::string& error,
                     bool reemplaza) {
    fichero_salida f;
    if (!f.abre(ruta, error, reemplaza)) return false;
    if (!f.escribe(datos, n)) return error = f.fallo(), false;
    return f.completa(error);
}

void fichero_salida::descarta() {
    if (f_) fclose(f_);
    f_ = nullptr;
    if (temporal_.empty()) return;
    unlink(temporal_.c_str());
    olvida_temporal(temporal_);
    temporal_.clear();
}

}  // namespace pc
