// A recording of the refreshes as an animated GIF. GIF counts time in hundredths of a second
// and browsers slow down frames shorter than two, so a frame is kept at least that long: a
// newer picture that comes sooner replaces the one waiting. Identical pictures in a row make
// one longer frame; one longer than a frame's 16-bit delay holds goes on in frames of a single
// unchanged pixel, so the recording lasts as long as the run. Each frame is encoded on a pool
// of threads, into a GIF of its own in memory whose blocks are then written in order.
#include "pc/grabacion.h"

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include "pc/captura.h"
#include "pc/fichero_salida.h"
#include "pc/maquina.h"
#include "pc/taller.h"

namespace pc {

namespace {

constexpr int64_t max_retardo = 65535;  // hundredths of a second

int64_t centesimas(int64_t refresco) { return momento_refresco(refresco) / 10000000; }

using bytes_gif = std::vector<uint8_t>;

int anade(GifFileType* gif, const GifByteType* datos, int n) {
    auto* destino = static_cast<bytes_gif*>(gif->UserData);
    destino->insert(destino->end(), datos, datos + n);
    return n;
}

bool escribe_imagen(GifFileType* gif, int ancho, int alto, const uint8_t* pixeles, int64_t retardo,
                    const uint8_t paleta[][3], int colores) {
    uint8_t control[4] = {0x04, uint8_t(retardo & 0xFF), uint8_t(retardo >> 8), 0};  // no disposal
    std::vector<GifColorType> tabla(static_cast<size_t>(colores));
    for (int i = 0; i < colores; ++i) tabla[size_t(i)] = {paleta[i][0], paleta[i][1], paleta[i][2]};
    ColorMapObject* mapa = GifMakeMapObject(colores, tabla.data());
    bool bien = mapa && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
                EGifPutImageDesc(gif, 0, 0, ancho, alto, false, mapa) == GIF_OK;
    for (int fila = 0; bien && fila < alto; ++fila)
        bien = EGifPutLine(gif, const_cast<GifPixelType*>(pixeles + size_t(fila) * size_t(ancho)),
                           ancho) == GIF_OK;
    GifFreeMapObject(mapa);
    return bien;
}

// A frame waiting to be encoded: its picture and how long it shows.
struct cuadro_gif {
    int ancho = 0, alto = 0;
    std::vector<uint8_t> pixeles;
    uint8_t paleta[256][3];
    int64_t duracion = 0;  // hundredths of a second
};

// The frame's blocks: its image, and past a frame's longest delay, the same top left pixel
// drawn again to carry the rest of the time. giflib writes them as a GIF of their own, whose
// header and trailer are left out.
bool codifica(const cuadro_gif& c, bytes_gif& salida) {
    bytes_gif todo;
    int codigo;
    GifFileType* gif = EGifOpen(&todo, anade, &codigo);
    if (!gif) return false;
    EGifSetGifVersion(gif, true);
    bool bien = EGifPutScreenDesc(gif, c.ancho, c.alto, 8, 0, nullptr) == GIF_OK;
    size_t inicio = todo.size();
    int64_t resto = c.duracion, retardo = std::min(resto, max_retardo);
    bien = bien && escribe_imagen(gif, c.ancho, c.alto, c.pixeles.data(), retardo, c.paleta, 256);
    const uint8_t* color = c.paleta[c.pixeles[0]];
    const uint8_t un_color[2][3] = {{color[0], color[1], color[2]}, {0, 0, 0}};
    const uint8_t cero = 0;
    for (resto -= retardo; bien && resto > 0; resto -= retardo) {
        retardo = std::min(resto, max_retardo);
        bien = escribe_imagen(gif, 1, 1, &cero, retardo, un_color, 2);
    }
    bien = EGifCloseFile(gif, &codigo) == GIF_OK && bien;
    if (bien) salida.assign(todo.begin() + long(inicio), todo.end() - 1);
    return bien;
}

class grabacion final : public sumidero {
  public:
    grabacion(int64_t desde, int64_t hasta) : desde_(desde), hasta_(hasta) {}
    ~grabacion() override {
        taller_.espera();
        cierra_gif();
    }

    bool abre(const std::string& ruta, std::string& error, bool reemplaza) {
        if (!f_.abre(ruta, error, reemplaza)) return false;
        int codigo;
        gif_ = EGifOpen(&f_, escribe, &codigo);
        if (!gif_) {
            error = ruta + ": cannot write: " + GifErrorString(codigo);
            f_.descarta();
        }
        return gif_ != nullptr;
    }

    bool quiere_cuadro(int64_t k) const override { return k >= desde_ && k <= hasta_; }

    bool toma_cuadro(const cuadro& c) override {
        ultimo_ = c.refresco;
        if (!ancho_ && !empieza(c)) return falla();
        int64_t ahora = centesimas(c.refresco);
        if (hay_pendiente_ && !c.cambiado) return true;  // the same picture goes on
        toma_pixeles(c);
        uint8_t paleta[256][3];
        paleta_8bits(c, paleta);
        if (hay_pendiente_ && nuevos_ == pixeles_ && !std::memcmp(paleta, paleta_, 768))
            return true;
        if (hay_pendiente_ && ahora - desde_cs_ >= 2) {
            if (!escribe_pendiente(ahora)) return falla();
        } else if (hay_pendiente_) {
            ahora = desde_cs_;  // too soon: this picture takes the waiting one's place
        }
        pixeles_.swap(nuevos_);
        std::memcpy(paleta_, paleta, 768);
        desde_cs_ = ahora;
        hay_pendiente_ = true;
        return true;
    }

    // A recording with no frame is no GIF: nothing is written.
    bool termina() override {
        if (!hay_pendiente_) {
            cierra_gif();
            f_.descarta();
            fprintf(stderr, "--record: no refresh was recorded; %s not written\n",
                    f_.nombre().c_str());
            return true;
        }
        if (!escribe_pendiente(centesimas(ultimo_ + 1)) || !escribe_todos()) return falla();
        int codigo;
        bool bien = EGifCloseFile(gif_, &codigo) == GIF_OK;
        gif_ = nullptr;
        if (!bien) return falla();
        return f_.termina(error_);
    }

    std::string error() const override { return "--record: " + error_; }

  private:
    static int escribe(GifFileType* gif, const GifByteType* datos, int n) {
        return static_cast<fichero_salida*>(gif->UserData)->escribe(datos, size_t(n)) ? n : 0;
    }

    // The screen, then the looping extension that browsers read.
    bool empieza(const cuadro& c) {
        ancho_ = c.ancho, alto_ = c.alto;
        static const char bucle[] = "NETSCAPE2.0";
        uint8_t veces[3] = {1, 0, 0};
        EGifSetGifVersion(gif_, true);  // frame delays and the loop are GIF89a's
        return EGifPutScreenDesc(gif_, ancho_, alto_, 8, 0, nullptr) == GIF_OK &&
               EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 11, bucle) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 3, veces) == GIF_OK &&
               EGifPutExtensionTrailer(gif_) == GIF_OK;
    }

    // The picture at the recording's size: one of another size (the text screen in a
    // recording that began in mode 19, say) is scaled to it by nearest pixel.
    void toma_pixeles(const cuadro& c) {
        size_t n = size_t(ancho_) * size_t(alto_);
        if (c.ancho == ancho_ && c.alto == alto_) {
            nuevos_.assign(c.indices, c.indices + n);
            return;
        }
        nuevos_.resize(n);
        std::vector<int> columnas(static_cast<size_t>(ancho_));
        for (int x = 0; x < ancho_; ++x) columnas[size_t(x)] = x * c.ancho / ancho_;
        for (int y = 0; y < alto_; ++y) {
            const uint8_t* fila = c.indices + size_t(y * c.alto / alto_) * size_t(c.ancho);
            uint8_t* destino = &nuevos_[size_t(y) * size_t(ancho_)];
            for (int x = 0; x < ancho_; ++x) destino[x] = fila[columnas[size_t(x)]];
        }
    }

    // The waiting picture, shown until `hasta_cs`, goes to the pool; the frames encoded so far
    // are written in order, and at most a few wait.
    bool escribe_pendiente(int64_t hasta_cs) {
        auto c = std::make_shared<cuadro_gif>();
        c->ancho = ancho_, c->alto = alto_, c->pixeles = pixeles_;
        std::memcpy(c->paleta, paleta_, 768);
        c->duracion = std::max<int64_t>(2, hasta_cs - desde_cs_);
        auto tarea = std::make_shared<std::packaged_task<std::shared_ptr<bytes_gif>()>>([c] {
            auto bytes = std::make_shared<bytes_gif>();
            return codifica(*c, *bytes) ? bytes : nullptr;
        });
        en_vuelo_.push_back(tarea->get_future());
        taller_.encarga([tarea] { (*tarea)(); });
        return escribe_hechos(en_vuelo_.size() > maximo_en_vuelo_);
    }

    // Writes the frames at the front that are ready; with `esperando`, waits for the first.
    bool escribe_hechos(bool esperando) {
        while (!en_vuelo_.empty()) {
            auto& primero = en_vuelo_.front();
            if (!esperando &&
                primero.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return true;
            std::shared_ptr<bytes_gif> bytes = primero.get();
            en_vuelo_.pop_front();
            esperando = false;
            if (!bytes || !f_.escribe(bytes->data(), bytes->size())) return false;
        }
        return true;
    }

    bool escribe_todos() {
        while (!en_vuelo_.empty())
            if (!escribe_hechos(true)) return false;
        return true;
    }

    bool falla() {
        taller_.espera();
        en_vuelo_.clear();
        if (error_.empty())
            error_ = f_.fallo().empty() ? f_.nombre() + ": cannot write the GIF" : f_.fallo();
        cierra_gif();
        f_.descarta();
        return false;
    }

    void cierra_gif() {
        if (!gif_) return;
        int codigo;
        EGifCloseFile(gif_, &codigo);
        gif_ = nullptr;
    }

    fichero_salida f_;
    GifFileType* gif_ = nullptr;
    std::string error_;
    int64_t desde_, hasta_;
    int64_t ultimo_ = 0;  // the last refresh recorded
    int ancho_ = 0, alto_ = 0;
    bool hay_pendiente_ = false;
    std::vector<uint8_t> pixeles_, nuevos_;  // the frame waiting for its length; the next one
    uint8_t paleta_[256][3] = {};
    int64_t desde_cs_ = 0;  // when it began, in hundredths of a second
    std::deque<std::future<std::shared_ptr<bytes_gif>>> en_vuelo_;  // handed to the pool, in order
    size_t maximo_en_vuelo_ = 2 * size_t(taller::hilos_utiles());
    taller taller_{taller::hilos_utiles(), maximo_en_vuelo_};
};

}  // namespace

std::unique_ptr<sumidero> crea_grabacion(const std::string& ruta, int64_t desde, int64_t hasta,
                                         std::string& error, bool reemplaza) {
    auto g = std::make_unique<grabacion>(desde, hasta);
    if (!g->abre(ruta, error, reemplaza)) return nullptr;
    return g;
}

}  // namespace pc
