// Where a key script's bytes come from, and its lines within their limit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/entradas/guion.h"
#include "pc/idioma.h"

namespace pc {

// Serves a key script's bytes by position and cuts them into numbered lines. abre opens the path,
// refusing directories, and notes whether it is a regular file. lee then reads such a file
// straight at the wanted position, while text given in memory, or whatever a pipe has yielded so
// far, is copied out of texto_, so a later reader can go back to its start. lector_lineas calls
// lee to refill its buffer, and it takes a count shorter than it asked for as the end.
fuente_guion::fuente_guion(std::string texto, std::string nombre)
    : texto_(std::move(texto)), nombre_(std::move(nombre)) {}

fuente_guion::fuente_guion(int fd, bool regular, std::string nombre)
    : fd_(fd), regular_(regular), nombre_(std::move(nombre)) {}

fuente_guion::~fuente_guion() {
    if (fd_ >= 0) close(fd_);
}

std::shared_ptr<fuente_guion> fuente_guion::abre(const std::string& nombre, std::string& error) {
    int fd = open(nombre.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat estado {};
    if (fd < 0 || fstat(fd, &estado) != 0) {
        // The message is built before close, which may itself change errno.
        error = traduce("cannot read ") + nombre + ": " + strerror(errno);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    if (S_ISDIR(estado.st_mode)) {
        close(fd);
        error = nombre + traduce(" is a directory, not a key script");
        return nullptr;
    }
    return std::shared_ptr<fuente_guion>(new fuente_guion(fd, S_ISREG(estado.st_mode), nombre));
}

int64_t fuente_guion::lee(int64_t posicion, char* destino, size_t n, std::string& error) {
    auto falla = [&] {
        error = traduce("cannot read ") + nombre_ + ": " + strerror(errno);
        return -1;
    };
    if (regular_) {
        size_t hecho = 0;
        // pread may return less than asked before the end, so it is repeated until n bytes or the
        // end; a short count from here would make lector_lineas stop early.
        while (hecho < n) {
            ssize_t r = pread(fd_, destino + hecho, n - hecho, posicion + int64_t(hecho));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return falla();
            if (r == 0) break;
            hecho += size_t(r);
        }
        return int64_t(hecho);
    }
    // What cannot be read twice is read on as far as it is asked for, and kept.
    // A byte past the most tells a script of exactly the most from a longer one.
    while (fd_ >= 0 && texto_.size() < size_t(posicion) + n) {
        size_t antes = texto_.size();
        // The cap keeps texto_ from growing past max_guion_una_vez + 1 bytes, however far ahead
        // the caller asks.
        size_t trozo = std::min<size_t>(65536, max_guion_una_vez + 1 - antes);
        texto_.resize(antes + trozo);
        ssize_t r = read(fd_, texto_.data() + antes, trozo);
        // Cuts off the part of the chunk that read did not fill; the floor of 0 keeps a failed
        // read's -1 from becoming a huge size.
        texto_.resize(antes + size_t(std::max<ssize_t>(r, 0)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return falla();
        if (r == 0) {
            close(fd_);
            // Ends the loop for good and keeps the destructor from closing the descriptor twice;
            // what was read stays in texto_.
            fd_ = -1;
        }
        if (texto_.size() > max_guion_una_vez) {
            error = nombre_ + traduce(" is more than ") + std::to_string(max_guion_una_vez >> 20) +
                    traduce(" MiB and cannot be read twice (a pipe or a device): make it a file");
            return -1;
        }
    }
    if (size_t(posicion) >= texto_.size()) return 0;
    size_t m = std::min(n, texto_.size() - size_t(posicion));
    std::memcpy(destino, texto_.data() + posicion, m);
    return int64_t(m);
}

lector_lineas::lector_lineas(fuente_guion& fuente, int64_t desde, int64_t hasta,
                             int64_t primera_linea, size_t tam_buffer)
    : fuente_(fuente),
      buffer_(tam_buffer),
      posicion_(desde),
      hasta_(hasta),
      numero_(primera_linea - 1) {}

lector_lineas::resultado lector_lineas::siguiente(std::string_view& texto, std::string& error) {
    for (;;) {
        size_t n = fin_ - ini_;
        const char* desde = buffer_.data() + ini_;
        auto* salto =
            static_cast<const char*>(memchr(desde, '\n', std::min(n, max_linea_guion + 1)));
        if (salto || n > max_linea_guion || (agotada_ && n > 0)) {
            ++numero_;
            // Taken before ini_ moves past the line, since prepara_guion uses it as the offset
            // where a run starts.
            inicio_ = posicion();
            if (!salto && n > max_linea_guion) {
                error = fuente_.nombre() + traduce(": line ") + std::to_string(numero_) +
                        traduce(" is too long (more than ") + std::to_string(max_linea_guion) +
                        traduce(" bytes)");
                return fallo;
            }
            size_t largo = salto ? size_t(salto - desde) : n;
            texto = std::string_view(desde, largo);
            // The newline is skipped but not part of the text. The view points into buffer_, so it
            // holds only until the next call, which may move the bytes.
            ini_ += largo + (salto ? 1 : 0);
            return linea;
        }
        if (agotada_) return fin;
        std::memmove(buffer_.data(), desde, n);
        ini_ = 0;
        fin_ = n;
        // Stops at hasta_, so a run's reader never takes lines of the next run. At most
        // max_linea_guion bytes are left over here, so a buffer larger than that has room to read.
        size_t pide = size_t(std::min<int64_t>(int64_t(buffer_.size() - fin_), hasta_ - posicion_));
        int64_t r = pide ? fuente_.lee(posicion_, buffer_.data() + fin_, pide, error) : 0;
        if (r < 0) return fallo;
        // Asking for 100 bytes and getting 40 means the end; getting all 100 leaves it open, and
        // the next read returns 0.
        agotada_ = size_t(r) < pide || pide == 0;
        fin_ += size_t(r);
        posicion_ += r;
    }
}

}  // namespace pc
