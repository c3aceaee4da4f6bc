// The samples go to the file as they come, so a long run needs no memory for them; the
// header's sizes are filled in at the end. A RIFF file holds at most 4 GB (some 12 hours of
// this sound): a run that would pass it fails rather than leave a file cut short.
#include "pc/salidas/wav.h"

#include <cstring>
#include <vector>

#include "pc/idioma.h"
#include "pc/salidas/sumidero_fichero.h"

namespace pc {

namespace {

constexpr uint32_t max_bytes = 0xFFFFFFFFu - 36;

void pon_32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void pon_16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

class wav final : public sumidero_fichero {
  public:
    wav() : sumidero_fichero("--wav") {}

    bool prepara(const std::string& ruta, std::string& error, bool reemplaza) {
        if (!abre(ruta, error, reemplaza)) return false;
        if (escribe_cabecera()) return true;
        error = motivo();
        return false;
    }

    bool quiere_sonido() const override { return true; }

    bool toma_sonido(const int16_t* muestras, size_t n) override {
        if (n > (max_bytes - bytes_) / 2)
            return falla(nombre() +
                         traduce(": cannot write: the sound passes the 4 GB a WAV file holds"));
        datos_.resize(n * 2);
        for (size_t i = 0; i < n; ++i) pon_16(&datos_[2 * i], uint16_t(muestras[i]));
        bytes_ += uint32_t(datos_.size());
        return escribe(datos_.data(), datos_.size());
    }

    bool completa() override { return escribe_cabecera() && cierra(); }

  private:
    bool escribe_cabecera() {
        constexpr uint32_t frecuencia = 48000;
        uint8_t c[44];
        std::memcpy(c, "RIFF", 4);
        pon_32(c + 4, 36 + bytes_);
        std::memcpy(c + 8, "WAVEfmt ", 8);
        pon_32(c + 16, 16);
        pon_16(c + 20, 1);  // PCM
        pon_16(c + 22, 1);  // mono
        pon_32(c + 24, frecuencia);
        pon_32(c + 28, frecuencia * 2);
        pon_16(c + 32, 2);
        pon_16(c + 34, 16);
        std::memcpy(c + 36, "data", 4);
        pon_32(c + 40, bytes_);
        return situa(0) && escribe(c, sizeof c) && situa(long(44 + bytes_));
    }

    uint32_t bytes_ = 0;  // of samples written
    std::vector<uint8_t> datos_;
};

}  // namespace

std::unique_ptr<sumidero> crea_wav(const std::string& ruta, std::string& error, bool reemplaza) {
    auto w = std::make_unique<wav>();
    if (!w->prepara(ruta, error, reemplaza)) return nullptr;
    return w;
}

}  // namespace pc
