// A recording of the refreshes as an animated GIF. GIF counts time in hundredths of a second
// and browsers slow down frames shorter than two, so a frame is kept at least that long: a
// newer picture that comes sooner replaces the one waiting. Identical pictures in a row make
// one longer frame; one longer than a frame's 16-bit delay holds goes on in frames of a single
// unchanged pixel, so the recording lasts as long as the run.
#include "pc/grabacion.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/captura.h"
#include "pc/fichero_salida.h"
#include "pc/maquina.h"

namespace pc {

namespace {

constexpr int64_t max_retardo = 65535;  // hundredths of a second

int64_t centesimas(int64_t refresco) { return momento_refresco(refresco) / 10000000; }

class grabacion final : public sumidero {
  public:
    grabacion(int64_t desde, int64_t hasta) : desde_(desde), hasta_(hasta) {}
    ~grabacion() override { cierra_gif(); }

    bool abre(const std::string& ruta, std::string& error) {
        if (!f_.abre(ruta, error)) return false;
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
        if (!escribe_pendiente(centesimas(ultimo_ + 1))) return falla();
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

    bool escribe_imagen(int x, int y, int ancho, int alto, const uint8_t* pixeles, int paso,
                        int64_t retardo, const uint8_t paleta[][3], int colores) {
        uint8_t control[4] = {0x04, uint8_t(retardo & 0xFF), uint8_t(retardo >> 8), 0};
        std::vector<GifColorType> tabla(static_cast<size_t>(colores));
        for (int i = 0; i < colores; ++i)
            tabla[size_t(i)] = {paleta[i][0], paleta[i][1], paleta[i][2]};
        ColorMapObject* mapa = GifMakeMapObject(colores, tabla.data());
        bool bien = mapa && EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
                    EGifPutImageDesc(gif_, x, y, ancho, alto, false, mapa) == GIF_OK;
        for (int fila = 0; bien && fila < alto; ++fila)
            bien =
                EGifPutLine(gif_, const_cast<GifPixelType*>(pixeles + size_t(fila) * size_t(paso)),
                            ancho) == GIF_OK;
        GifFreeMapObject(mapa);
        return bien;
    }

    // The waiting picture, shown until `hasta_cs`; past a frame's longest delay, the same top
    // left pixel drawn again carries the rest of the time.
    bool escribe_pendiente(int64_t hasta_cs) {
        int64_t resto = std::max<int64_t>(2, hasta_cs - desde_cs_);
        int64_t retardo = std::min(resto, max_retardo);
        if (!escribe_imagen(0, 0, ancho_, alto_, pixeles_.data(), ancho_, retardo, paleta_, 256))
            return false;
        const uint8_t color[2][3] = {
            {paleta_[pixeles_[0]][0], paleta_[pixeles_[0]][1], paleta_[pixeles_[0]][2]}, {0, 0, 0}};
        const uint8_t cero = 0;
        for (resto -= retardo; resto > 0; resto -= retardo) {
            retardo = std::min(resto, max_retardo);
            if (!escribe_imagen(0, 0, 1, 1, &cero, 1, retardo, color, 2)) return false;
        }
        return true;
    }

    bool falla() {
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
};

}  // namespace

std::unique_ptr<sumidero> crea_grabacion(const std::string& ruta, int64_t desde, int64_t hasta,
                                         std::string& error) {
    auto g = std::make_unique<grabacion>(desde, hasta);
    if (!g->abre(ruta, error)) return nullptr;
    return g;
}

}  // namespace pc
