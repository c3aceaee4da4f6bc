// The window's sound: the speaker's samples queued to SDL's audio device at the volume set, and
// ALSA kept quiet about a missing sound card.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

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
    constexpr size_t minimo = muestras_cola / 2, maximo = muestras_cola;
    size_t en_cola = SDL_GetQueuedAudioSize(audio_) / sizeof(int16_t);
    if (en_cola == 0) {  // starting, or run dry: a cushion of silence first
        std::vector<int16_t> silencio(minimo, 0);
        SDL_QueueAudio(audio_, silencio.data(), Uint32(minimo * sizeof(int16_t)));
        en_cola = minimo;
    }
    n = std::min(n, maximo > en_cola ? maximo - en_cola : 0);  // the machine ran ahead
    if (n) SDL_QueueAudio(audio_, muestras, Uint32(n * sizeof(int16_t)));
    return true;
}

void ventana_sdl::abre_audio() {
    SDL_AudioSpec pedido{};
    pedido.freq = 48000;
    pedido.format = AUDIO_S16SYS;
    pedido.channels = 1;
    pedido.samples = 512;
    SDL_AudioSpec dado;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "%s: no sound: %s\n", titulo_.c_str(), SDL_GetError());
        sin_audio_ = true;
        return;
    }
    silencia_alsa();
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &pedido, &dado, 0);  // SDL converts if need be
    if (!audio_) {
        fprintf(stderr, "%s: no sound: %s\n", titulo_.c_str(), SDL_GetError());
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
