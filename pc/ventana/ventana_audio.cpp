// The window's sound: the speaker's samples at the volume set, resampled by the queue's rate
// control and queued to the audio device (SDL's, or the right-clocked one of our own that
// BROL_SONIDO_NULO asks for), and ALSA kept quiet about a missing sound card.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/idioma.h"
#include "pc/ventana/salida_audio.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

namespace {

// ALSA tells of a missing sound card on standard error in lines of its own; the one line that
// says so is ours.
void calla_alsa(const char*, int, const char*, int, const char*, ...) {}

void silencia_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);  // only if SDL loaded it
    if (!alsa) return;
    using manejador = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto pon = reinterpret_cast<int (*)(manejador)>(dlsym(alsa, "snd_lib_error_set_handler")))
        pon(calla_alsa);
    dlclose(alsa);
}

// SDL's device, played from SDL's queue by its own thread.
class audio_sdl final : public salida_audio {
  public:
    explicit audio_sdl(SDL_AudioDeviceID d) : dispositivo_(d) { SDL_PauseAudioDevice(d, 0); }

    // What is queued still plays, for a quarter of a second at most.
    ~audio_sdl() override {
        for (int i = 0; i < 50 && SDL_GetQueuedAudioSize(dispositivo_) > 0; ++i) SDL_Delay(5);
        SDL_CloseAudioDevice(dispositivo_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int64_t en_cola() const override {
        return int64_t(SDL_GetQueuedAudioSize(dispositivo_) / sizeof(int16_t));
    }

    void encola(const int16_t* muestras, size_t n) override {
        SDL_QueueAudio(dispositivo_, muestras, Uint32(n * sizeof(int16_t)));
    }

    void vacia() override { SDL_ClearQueuedAudio(dispositivo_); }

    void pausa(bool pausada) override { SDL_PauseAudioDevice(dispositivo_, pausada); }

  private:
    SDL_AudioDeviceID dispositivo_;
};

}  // namespace

std::unique_ptr<salida_audio> abre_salida_audio(const std::string& titulo) {
    if (const char* nulo = getenv("BROL_SONIDO_NULO"); nulo && *nulo) return abre_sonido_nulo();
    SDL_AudioSpec pedido{};
    pedido.freq = 48000;
    pedido.format = AUDIO_S16SYS;
    pedido.channels = 1;
    pedido.samples = Uint16(periodo_muestras);
    SDL_AudioSpec dado;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, traduce("%s: no sound: %s\n"), titulo.c_str(), SDL_GetError());
        return nullptr;
    }
    silencia_alsa();
    SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &pedido, &dado, 0);  // SDL converts
    if (!d) {
        fprintf(stderr, traduce("%s: no sound: %s\n"), titulo.c_str(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<audio_sdl>(d);
}

bool ventana_sdl::toma_sonido(const int16_t* muestras, size_t n) {
    if (estado_.pausa || estado_.rapido || estado_.silencio) return true;
    if (volumen_ != 100) {
        volumen_muestras_.resize(n);
        for (size_t i = 0; i < n; ++i) volumen_muestras_[i] = int16_t(muestras[i] * volumen_ / 100);
        muestras = volumen_muestras_.data();
    }
    if (!audio_) {
        if (sin_audio_ || std::all_of(muestras, muestras + n, [](int16_t v) { return !v; }))
            return true;
        audio_ = abre_salida_audio(titulo_);
        sin_audio_ = !audio_;
        if (!audio_) return true;
    }
    int64_t en_cola = audio_->en_cola();
    remuestreadas_.clear();
    cola_.entrega(muestras, n, en_cola, remuestreadas_);
    if (!remuestreadas_.empty()) audio_->encola(remuestreadas_.data(), remuestreadas_.size());
    if (gpu_)
        gpu_->anota_sonido(en_cola, cola_.vacios());
    else
        estadisticas_.anota_sonido(en_cola, cola_.vacios());
    sonado_ = true;
    sonadas_ += int64_t(n);
    double nivel = cola_.cola_suavizada();
    asentada_ = asentada_ || (sonadas_ >= asentado_muestras &&
                              std::fabs(nivel - double(cola_.objetivo())) <= asentado_margen);
    if (!asentada_) return true;
    cola_minima_ = cola_medida_ ? std::min(cola_minima_, nivel) : nivel;
    cola_maxima_ = cola_medida_ ? std::max(cola_maxima_, nivel) : nivel;
    cola_medida_ = true;
    return true;
}

void ventana_sdl::vacia_cola() {
    if (!audio_) return;
    audio_->vacia();
    cola_.reinicia();
    sonadas_ = 0;
    asentada_ = false;
}

figuras_sonido ventana_sdl::sonido() const {
    constexpr double ms = 1000.0 / double(control_cola::muestras_segundo);
    figuras_sonido f;
    f.medida = sonado_;
    f.asentada = cola_medida_;
    f.objetivo_ms = double(cola_.objetivo()) * ms;
    f.minima_ms = cola_minima_ * ms;
    f.maxima_ms = cola_maxima_ * ms;
    f.razon = cola_.razon();
    f.vacios = cola_.vacios();
    return f;
}

}  // namespace pc
