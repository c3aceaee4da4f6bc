// The window's sound: the speaker's samples at the volume set, resampled by the queue's rate
// control and queued to SDL's audio device, and ALSA kept quiet about a missing sound card.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pc/idioma.h"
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

}  // namespace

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
        abre_audio();
        if (!audio_) return true;
    }
    int64_t en_cola = int64_t(SDL_GetQueuedAudioSize(audio_) / sizeof(int16_t));
    remuestreadas_.clear();
    cola_.entrega(muestras, n, en_cola, remuestreadas_);
    if (!remuestreadas_.empty())
        SDL_QueueAudio(audio_, remuestreadas_.data(),
                       Uint32(remuestreadas_.size() * sizeof(int16_t)));
    double nivel = cola_.cola_suavizada();
    cola_minima_ = cola_medida_ ? std::min(cola_minima_, nivel) : nivel;
    cola_maxima_ = cola_medida_ ? std::max(cola_maxima_, nivel) : nivel;
    cola_medida_ = true;
    return true;
}

void ventana_sdl::vacia_cola() {
    if (!audio_) return;
    SDL_ClearQueuedAudio(audio_);
    cola_.reinicia();
}

figuras_sonido ventana_sdl::sonido() const {
    constexpr double ms = 1000.0 / double(control_cola::muestras_segundo);
    figuras_sonido f;
    f.medida = cola_medida_;
    f.objetivo_ms = double(cola_.objetivo()) * ms;
    f.minima_ms = cola_minima_ * ms;
    f.maxima_ms = cola_maxima_ * ms;
    f.razon = cola_.razon();
    f.vacios = cola_.vacios();
    return f;
}

void ventana_sdl::abre_audio() {
    SDL_AudioSpec pedido{};
    pedido.freq = 48000;
    pedido.format = AUDIO_S16SYS;
    pedido.channels = 1;
    pedido.samples = 240;  // 5 ms
    SDL_AudioSpec dado;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, traduce("%s: no sound: %s\n"), titulo_.c_str(), SDL_GetError());
        sin_audio_ = true;
        return;
    }
    silencia_alsa();
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &pedido, &dado, 0);  // SDL converts if need be
    if (!audio_) {
        fprintf(stderr, traduce("%s: no sound: %s\n"), titulo_.c_str(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sin_audio_ = true;
        return;
    }
    SDL_PauseAudioDevice(audio_, 0);
}

void ventana_sdl::cierra_audio() {
    if (!audio_) return;
    for (int i = 0; i < 50 && SDL_GetQueuedAudioSize(audio_) > 0; ++i) SDL_Delay(5);
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace pc
