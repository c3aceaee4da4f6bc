// --capture: each refresh as an indexed PNG, encoded on the pool of threads.
#include "pc/salidas/captura.h"

#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include "pc/fichero_salida.h"
#include "pc/idioma.h"
#include "pc/nucleo/cuadro_propio.h"
#include "pc/salidas/taller.h"
#include "pc/salidas/temporales.h"

namespace pc {

namespace {

using bytes_png = std::vector<uint8_t>;

void pon_32(bytes_png& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void pon_trozo(bytes_png& b, const char tipo[4], const uint8_t* datos, size_t n) {
    pon_32(b, uint32_t(n));
    size_t inicio = b.size();
    b.insert(b.end(), tipo, tipo + 4);
    if (n) b.insert(b.end(), datos, datos + n);
    pon_32(b, uint32_t(libdeflate_crc32(0, b.data() + inicio, n + 4)));
}

// Each refresh is encoded and written on the pool's threads; a still picture is not encoded
// again: the bytes of the last one are written once more under the new name.
class captura final : public sumidero {
  public:
    captura(std::string directorio, int64_t desde, int64_t hasta)
        : directorio_(std::move(directorio)), desde_(desde), hasta_(hasta) {}
    ~captura() override { taller_.espera(); }

    bool quiere_cuadro(int64_t k) const override { return k >= desde_ && k <= hasta_; }

    bool toma_cuadro(const cuadro& c) override {
        if (fallo()) return false;
        char nombre[32];
        snprintf(nombre, sizeof nombre, "/%06lld.png", static_cast<long long>(c.refresco));
        std::string ruta = directorio_ + nombre;
        if (!c.cambiado && ultimo_.valid()) {
            taller_.encarga([this, ruta, anterior = ultimo_, k = c.refresco] {
                escribe(k, ruta, anterior.get());
            });
            return true;
        }
        auto p = std::make_shared<pendiente>();
        p->propio.copia(c);
        ultimo_ = p->bytes.get_future().share();
        taller_.encarga([this, ruta, p, k = c.refresco] {
            auto bytes = std::make_shared<bytes_png>();
            if (!codifica_png(p->propio.vista(), *bytes)) bytes.reset();
            p->bytes.set_value(bytes);
            escribe(k, ruta, bytes);
        });
        return true;
    }

    bool completa() override {
        taller_.espera();
        return !fallo();
    }

    std::string error() const override {
        std::lock_guard<std::mutex> l(cerrojo_);
        return "--capture: " + error_;
    }

  private:
    struct pendiente {
        cuadro_propio propio;
        std::promise<std::shared_ptr<const bytes_png>> bytes;
    };

    void escribe(int64_t k, const std::string& ruta,
                 const std::shared_ptr<const bytes_png>& bytes) {
        std::string error;
        if (!bytes)
            error = ruta + traduce(": cannot write the PNG");
        else if (escribe_fichero(ruta, bytes->data(), bytes->size(), error))
            return;
        std::lock_guard<std::mutex> l(cerrojo_);
        if (k < refresco_fallido_) refresco_fallido_ = k, error_ = error;  // the first to fail
    }

    bool fallo() const {
        std::lock_guard<std::mutex> l(cerrojo_);
        return refresco_fallido_ != INT64_MAX;
    }

    std::string directorio_;
    int64_t desde_, hasta_;
    mutable std::mutex cerrojo_;
    std::string error_;
    int64_t refresco_fallido_ = INT64_MAX;
    std::shared_future<std::shared_ptr<const bytes_png>> ultimo_;  // the last picture's bytes
    taller taller_{taller::hilos_utiles(), 2 * size_t(taller::hilos_utiles())};
};

// Makes the directory and its parents if need be, and checks that a file can be made in it
// the way every capture is made.
bool prepara_directorio(const std::string& ruta, std::string& error) {
    if (!crea_carpeta(ruta, error)) return false;
    struct stat st;
    if (stat(ruta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = ruta + traduce(" is not a directory");
        return false;
    }
    // A file of a fresh name, made with O_EXCL as the captures' temporary files are: nothing
    // that stands in the directory is followed or touched.
    std::string prueba = ruta + "/.brol-prueba.XXXXXX";
    int fd = crea_temporal(prueba);
    if (fd < 0) {
        error = traduce("cannot write in ") + ruta + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(prueba.c_str());
    olvida_temporal(prueba);
    return true;
}

}  // namespace

bool escribe_png_indexado(const std::string& ruta, int ancho, int alto, const uint8_t* indices,
                          const uint8_t paleta[256][3], std::string& error) {
    bytes_png bytes;
    if (!codifica_png_indexado(ancho, alto, indices, paleta, bytes))
        return error = ruta + traduce(": cannot write the PNG"), false;
    return escribe_fichero(ruta, bytes.data(), bytes.size(), error);
}

namespace {

// The PNG in memory from its rows, each with its filter byte, compressed by libdeflate at its
// fastest level, so that the captures keep up with a fast headless run; `tipo` is PNG's
// colour type, and an indexed picture has its palette.
bool codifica_filas(int ancho, int alto, uint8_t tipo, const std::vector<uint8_t>& filas,
                    const uint8_t (*paleta)[3], bool cero_transparente,
                    std::vector<uint8_t>& destino) {
    thread_local std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compresor(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    if (!compresor) return false;
    std::vector<uint8_t> comprimido(libdeflate_zlib_compress_bound(compresor.get(), filas.size()));
    size_t n = libdeflate_zlib_compress(compresor.get(), filas.data(), filas.size(),
                                        comprimido.data(), comprimido.size());
    if (!n) return false;
    static const uint8_t firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    destino.assign(firma, firma + 8);
    bytes_png cabecera;
    pon_32(cabecera, uint32_t(ancho));
    pon_32(cabecera, uint32_t(alto));
    cabecera.insert(cabecera.end(), {8, tipo, 0, 0, 0});  // 8 bits, deflate, no interlace
    pon_trozo(destino, "IHDR", cabecera.data(), cabecera.size());
    if (paleta) pon_trozo(destino, "PLTE", &paleta[0][0], 768);
    const uint8_t alfa_cero = 0;
    if (cero_transparente) pon_trozo(destino, "tRNS", &alfa_cero, 1);
    pon_trozo(destino, "IDAT", comprimido.data(), n);
    pon_trozo(destino, "IEND", nullptr, 0);
    return true;
}

}  // namespace

// Indexed pictures gain nothing from PNG's filters, so each row is stored unfiltered.
bool codifica_png_indexado(int ancho, int alto, const uint8_t* indices,
                           const uint8_t paleta[256][3], std::vector<uint8_t>& destino,
                           bool cero_transparente) {
    std::vector<uint8_t> filas;
    filas.reserve(size_t(alto) * (size_t(ancho) + 1));
    for (int y = 0; y < alto; ++y) {
        filas.push_back(0);  // filter type: none
        filas.insert(filas.end(), indices + size_t(y) * size_t(ancho),
                     indices + size_t(y + 1) * size_t(ancho));
    }
    return codifica_filas(ancho, alto, 3, filas, paleta, cero_transparente, destino);
}

// The "up" filter: a picture scaled up repeats its rows, which then compress to nothing.
bool codifica_png_color(int ancho, int alto, const uint32_t* pixeles,
                        std::vector<uint8_t>& destino) {
    std::vector<uint8_t> filas;
    filas.reserve(size_t(alto) * (3 * size_t(ancho) + 1));
    for (int y = 0; y < alto; ++y) {
        filas.push_back(2);
        const uint32_t* fila = pixeles + size_t(y) * size_t(ancho);
        for (int x = 0; x < ancho; ++x)
            for (int d : {16, 8, 0}) {
                uint8_t arriba = y ? uint8_t(fila[x - ancho] >> d) : uint8_t(0);
                filas.push_back(uint8_t(uint8_t(fila[x] >> d) - arriba));
            }
    }
    return codifica_filas(ancho, alto, 2, filas, nullptr, false, destino);
}

bool codifica_png(const cuadro& c, std::vector<uint8_t>& destino) {
    uint8_t paleta[256][3];
    paleta_8bits(c.dac, paleta);
    return codifica_png_indexado(c.ancho, c.alto, c.indices, paleta, destino);
}

std::unique_ptr<sumidero> crea_captura(const std::string& directorio, int64_t desde, int64_t hasta,
                                       std::string& error) {
    char real[PATH_MAX];
    if (!prepara_directorio(directorio, error)) return nullptr;
    if (!realpath(directorio.c_str(), real)) {
        error = directorio + ": " + strerror(errno);
        return nullptr;
    }
    return std::make_unique<captura>(real, desde, hasta);
}

}  // namespace pc
