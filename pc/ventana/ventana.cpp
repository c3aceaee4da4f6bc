#include "pc/ventana/ventana.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/atajos.h"
#include "pc/entradas/teclas_unidas.h"
#include "pc/nucleo/cuadro_propio.h"
#include "pc/nucleo/ritmo_real.h"
#include "pc/salidas/salidas_jugador.h"
#include "pc/senales.h"
#include "pc/ventana/escalado.h"
#include "pc/ventana/escritorio.h"
#include "pc/ventana/mandos.h"
#include "pc/ventana/teclas_sdl.h"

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

// The window's state that the title tells, and what the hotkeys say in it for a while.
struct estados {
    bool pausa = false, rapido = false, silencio = false, final = false;
    std::string aviso;
    std::chrono::steady_clock::time_point aviso_hasta;
};

class ventana final : public anfitrion {
  public:
    ventana(SDL_Window* w, const configuracion& conf)
        : ventana_(w),
          entero_(conf.escalado_entero),
          titulo_(conf.titulo),
          volumen_(conf.volumen),
          mapa_(conf.mapa_teclas),
          mandos_(conf.mando),
          salidas_(conf.carpeta_fotos.empty() ? carpeta_fotos_usual() : conf.carpeta_fotos,
                   conf.titulo) {
        estado_.silencio = conf.silencio;
        if (conf.pantalla_completa) alterna_pantalla_completa();
        pon_titulo();
    }

    ~ventana() override {
        cierra_audio();
        SDL_FreeSurface(sombra_);
        SDL_DestroyWindow(ventana_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    // Paused, the machine waits here: its clock stands still and the host's CPU is idle until
    // an event comes.
    bool recoge_eventos(std::vector<tecla_host>& teclas) override {
        avisa(salidas_.revisa());
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!atiende(e, teclas)) return false;
        while (estado_.pausa && !senal_recibida()) {
            pon_titulo();
            if (SDL_WaitEventTimeout(&e, 100) && !atiende(e, teclas)) return false;
        }
        pon_titulo();
        return true;
    }

    // The window's mouse over the picture, as a fraction of it, from where the last picture
    // went in the window.
    bool lee_raton(double& x, double& y, uint8_t& botones) override {
        if (raton_x_ < 0 || rect_.ancho <= 0) return false;
        int ventana_ancho, ventana_alto, superficie_ancho, superficie_alto;
        SDL_GetWindowSize(ventana_, &ventana_ancho, &ventana_alto);
        SDL_Surface* s = SDL_GetWindowSurface(ventana_);
        superficie_ancho = s ? s->w : ventana_ancho, superficie_alto = s ? s->h : ventana_alto;
        double px = double(raton_x_) * superficie_ancho / std::max(1, ventana_ancho);
        double py = double(raton_y_) * superficie_alto / std::max(1, ventana_alto);
        x = std::clamp((px - rect_.x) / rect_.ancho, 0.0, 0.9999);
        y = std::clamp((py - rect_.y) / rect_.alto, 0.0, 0.9999);
        // A click shorter than a refresh still shows for one refresh.
        botones = uint8_t(botones_ | pulsados_);
        pulsados_ = 0;
        return true;
    }

    bool quiere_cuadro(int64_t) const override { return visible(); }

    // The picture is kept (the screenshot's, and what a window uncovered while paused shows
    // again), then scaled on the CPU straight into the window's surface: cheap enough at 70
    // frames a second, and the same on a desktop, under Xvfb or over a remote display. A
    // picture the window already shows costs nothing: a still screen takes no CPU.
    bool toma_cuadro(const cuadro& c) override {
        if (c.cambiado || ultimo_.vacio()) {
            ultimo_.copia(c);
            redibuja_ = true;
        }
        ultimo_.refresco = c.refresco;
        if (!visible()) return true;
        // Fast forward shows some 50 pictures a second, not every refresh.
        auto ahora = std::chrono::steady_clock::now();
        if (estado_.rapido && ahora - dibujado_ < std::chrono::milliseconds(20)) return true;
        if (!redibuja_) return ++mostrados_, true;
        dibujado_ = ahora;
        dibuja();
        return true;
    }

    int64_t mostrados() const override { return mostrados_; }

    bool quiere_sonido() const override { return true; }

    // The device plays from its own thread out of SDL's queue, kept 50 to 100 ms ahead, so the
    // picture's pacing never makes the sound stutter. It is opened at the first sound: a
    // program that never beeps never touches the host's audio. Paused, fast forwarding or
    // muted, nothing is queued; a WAV recording takes the sound all the same.
    bool toma_sonido(const int16_t* muestras, size_t n) override {
        if (estado_.pausa || estado_.rapido || estado_.silencio) return true;
        if (volumen_ != 100) {
            volumen_muestras_.resize(n);
            for (size_t i = 0; i < n; ++i)
                volumen_muestras_[i] = int16_t(muestras[i] * volumen_ / 100);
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

    // Fast forward keeps no pace; after it, or after a pause, real time starts again from
    // where the machine is.
    void sincroniza(int64_t virtual_ns) override {
        if (estado_.rapido) return ritmo_.reinicia();
        auto ahora = std::chrono::steady_clock::now();
        int64_t ahora_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(ahora.time_since_epoch()).count();
        if (int64_t espera = ritmo_.espera(virtual_ns, ahora_ns))
            std::this_thread::sleep_until(ahora + std::chrono::nanoseconds(espera));
    }

    bool termina() override {
        avisa(salidas_.termina());
        return true;
    }

    // The program's message stays on screen until a key, a click, a gamepad's button or the
    // window's closing.
    void espera_al_final() override {
        estado_ = estados{};
        estado_.final = true;
        pon_titulo();
        std::vector<tecla_host> ninguna;
        SDL_Event e;
        while (!senal_recibida()) {
            if (!SDL_WaitEventTimeout(&e, 100)) continue;
            switch (e.type) {
                case SDL_QUIT:
                case SDL_MOUSEBUTTONDOWN: return;
                case SDL_KEYDOWN:
                    if (!e.key.repeat) return;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        dibuja();
                    break;
                default:
                    if (mandos_.atiende(e, unidas_, false, ninguna)) return;
                    break;
            }
        }
    }

  private:
    static constexpr size_t muestras_cola = 4800;  // 100 ms at 48 kHz

    bool visible() const {
        return !(SDL_GetWindowFlags(ventana_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    }

    // One host event; false when the user closed the window.
    bool atiende(const SDL_Event& e, std::vector<tecla_host>& teclas) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                // Without the focus, SDL tells of no key or button let go: all are, now.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    unidas_.suelta_todas(teclas);
                    if (estado_.rapido) alterna_rapido();
                }
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redibuja_ = true;
                    if (estado_.pausa) dibuja();
                }
                break;
            case SDL_MOUSEMOTION: raton_x_ = e.motion.x, raton_y_ = e.motion.y; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                          : e.button.button == SDL_BUTTON_RIGHT  ? 2
                          : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                 : 0;
                botones_ = e.type == SDL_MOUSEBUTTONDOWN ? uint8_t(botones_ | bit)
                                                         : uint8_t(botones_ & ~bit);
                if (e.type == SDL_MOUSEBUTTONDOWN) pulsados_ = uint8_t(pulsados_ | bit);
                raton_x_ = e.button.x, raton_y_ = e.button.y;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;  // the PC keyboard repeats by itself
                SDL_Scancode s = e.key.keysym.scancode;
                if (e.type == SDL_KEYUP) {
                    if (s == tecla_rapido_ && estado_.rapido) alterna_rapido();
                    unidas_.suelta(uint32_t(s), teclas);
                    break;
                }
                if (atajo(s, e.key.keysym.mod) || estado_.pausa) break;
                if (const tecla_pc* t = tecla_mapeada(s)) unidas_.pulsa(uint32_t(s), *t, teclas);
                break;
            }
            default: mandos_.atiende(e, unidas_, !estado_.pausa, teclas); break;
        }
        return true;
    }

    // The PC key that a host key gives, through the key map.
    const tecla_pc* tecla_mapeada(SDL_Scancode s) const {
        const tecla_pc* t = tecla_de_sdl(s);
        for (const auto& [de, a] : mapa_)
            if (de == t) return a;
        return t;
    }

    // The host's keys, from the table of hotkeys: taken here, never passed to the machine.
    bool atajo(SDL_Scancode s, Uint16 mod) {
        tecla_atajo tecla;
        if (!tecla_de_atajo(s, tecla)) return false;
        uint8_t modificadores =
            uint8_t(((mod & KMOD_CTRL) ? con_ctrl : 0) | ((mod & KMOD_ALT) ? con_alt : 0) |
                    ((mod & KMOD_SHIFT) ? con_mayusculas : 0));
        const pc::atajo* a = busca_atajo(tecla, modificadores);
        if (!a) return false;
        switch (a->accion) {
            case accion_atajo::pantalla_completa: alterna_pantalla_completa(); break;
            case accion_atajo::pausa: alterna_pausa(); break;
            case accion_atajo::rapido:
                if (!estado_.rapido) alterna_rapido();
                tecla_rapido_ = s;
                break;
            case accion_atajo::gif: {
                std::string r = salidas_.alterna_gif(ultimo_.refresco + 1);
                avisa(r, salidas_.grabando_gif() ? "Grabando GIF" : "GIF guardado");
                break;
            }
            case accion_atajo::foto:
                avisa(ultimo_.vacio() ? "no screenshot: nothing is on screen yet"
                                      : salidas_.foto(ultimo_.vista()),
                      "Foto guardada");
                break;
            case accion_atajo::wav: {
                std::string r = salidas_.alterna_wav();
                avisa(r, salidas_.grabando_wav() ? "Grabando WAV" : "WAV guardado");
                break;
            }
            case accion_atajo::silencio:
                estado_.silencio = !estado_.silencio;
                if (estado_.silencio && audio_) SDL_ClearQueuedAudio(audio_);
                avisa(estado_.silencio ? "muted" : "sound on",
                      estado_.silencio ? "Sin sonido" : "Con sonido");
                break;
        }
        return true;
    }

    static bool tecla_de_atajo(SDL_Scancode s, tecla_atajo& t) {
        switch (s) {
            case SDL_SCANCODE_F5: t = tecla_atajo::f5; return true;
            case SDL_SCANCODE_F6: t = tecla_atajo::f6; return true;
            case SDL_SCANCODE_F8: t = tecla_atajo::f8; return true;
            case SDL_SCANCODE_F12: t = tecla_atajo::f12; return true;
            case SDL_SCANCODE_PAUSE: t = tecla_atajo::pausa; return true;
            case SDL_SCANCODE_RETURN: t = tecla_atajo::intro; return true;
            default: return false;
        }
    }

    void alterna_pausa() {
        estado_.pausa = !estado_.pausa;
        if (audio_) {
            SDL_ClearQueuedAudio(audio_);
            SDL_PauseAudioDevice(audio_, estado_.pausa);
        }
        ritmo_.reinicia();
        avisa(estado_.pausa ? "paused" : "resumed", estado_.pausa ? "" : "Sigue");
    }

    void alterna_rapido() {
        estado_.rapido = !estado_.rapido;
        if (audio_) SDL_ClearQueuedAudio(audio_);
        avisa(estado_.rapido ? "fast forward" : "normal speed", "");
    }

    // One line on standard error, and a word in the title for two seconds.
    void avisa(const std::string& linea, const std::string& breve = "") {
        if (linea.empty()) return;
        fprintf(stderr, "%s: %s\n", titulo_.c_str(), linea.c_str());
        if (linea.rfind("no ", 0) == 0 || linea.find("failed") != std::string::npos)
            estado_.aviso = "Error: mira la consola";
        else
            estado_.aviso = breve;
        estado_.aviso_hasta = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        pon_titulo();
    }

    void pon_titulo() {
        std::string t = titulo_;
        // ASCII: SDL sets no UTF-8 title on X11 under the C locale.
        auto anade = [&](const std::string& parte) { t += " - " + parte; };
        if (estado_.final) anade("Pulsa una tecla para cerrar");
        if (estado_.pausa) anade("En pausa (Pausa sigue)");
        if (estado_.rapido) anade("Acelerado");
        if (estado_.silencio) anade("Sin sonido");
        if (salidas_.grabando_gif()) anade("Grabando GIF");
        if (salidas_.grabando_wav()) anade("Grabando WAV");
        if (!estado_.aviso.empty() && std::chrono::steady_clock::now() < estado_.aviso_hasta &&
            t.find(estado_.aviso) == std::string::npos)
            anade(estado_.aviso);
        if (t != titulo_puesto_) SDL_SetWindowTitle(ventana_, t.c_str());
        titulo_puesto_ = t;
    }

    void dibuja() {
        if (ultimo_.vacio()) return;
        SDL_Surface* s = SDL_GetWindowSurface(ventana_);
        SDL_Surface* d = s && s->format->BytesPerPixel != 4 ? sombra(s) : s;
        if (!d) return;
        redibuja_ = false;
        const SDL_PixelFormat& f = *d->format;
        tabla_pixeles(ultimo_.dac,
                      {f.Rshift, f.Gshift, f.Bshift, f.Amask, f.Rloss, f.Gloss, f.Bloss}, tabla_);
        rectangulo r = entero_ ? rectangulo_entero(ultimo_.ancho, ultimo_.alto, d->w, d->h)
                               : rectangulo_4_3(d->w, d->h);
        rect_ = r;
        if (SDL_MUSTLOCK(d)) SDL_LockSurface(d);
        auto* destino =
            static_cast<uint32_t*>(d->pixels) + size_t(r.y) * size_t(d->pitch / 4) + r.x;
        escalador_.escala(ultimo_.indices.data(), ultimo_.ancho, ultimo_.alto, tabla_, destino,
                          d->pitch / 4, r.ancho, r.alto);
        if (SDL_MUSTLOCK(d)) SDL_UnlockSurface(d);
        borra_margenes(d, r);
        if (d != s && SDL_BlitSurface(d, nullptr, s, nullptr) != 0) return;
        if (SDL_UpdateWindowSurface(ventana_) == 0) ++mostrados_;
    }

    void abre_audio() {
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

    // What is queued still plays, for a quarter of a second at most.
    void cierra_audio() {
        if (!audio_) return;
        for (int i = 0; i < 50 && SDL_GetQueuedAudioSize(audio_) > 0; ++i) SDL_Delay(5);
        SDL_CloseAudioDevice(audio_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // A window surface of other than 32-bit pixels: the picture is drawn into one that is,
    // and SDL converts it.
    SDL_Surface* sombra(SDL_Surface* s) {
        if (!sombra_ || sombra_->w != s->w || sombra_->h != s->h) {
            SDL_FreeSurface(sombra_);
            sombra_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        return sombra_;
    }

    static void borra_margenes(SDL_Surface* s, const rectangulo& r) {
        Uint32 negro = SDL_MapRGB(s->format, 0, 0, 0);
        SDL_Rect margenes[4] = {{0, 0, s->w, r.y},
                                {0, r.y + r.alto, s->w, s->h - r.y - r.alto},
                                {0, r.y, r.x, r.alto},
                                {r.x + r.ancho, r.y, s->w - r.x - r.ancho, r.alto}};
        for (const SDL_Rect& m : margenes)
            if (m.w > 0 && m.h > 0) SDL_FillRect(s, &m, negro);
    }

    // X11 without a window manager has no fullscreen: asking for it there would do nothing.
    void alterna_pantalla_completa() {
        bool completa = SDL_GetWindowFlags(ventana_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!completa && !hay_gestor_ventanas(ventana_)) {
            fprintf(stderr,
                    "%s: fullscreen needs a window manager, and none runs on this display\n",
                    titulo_.c_str());
            return;
        }
        SDL_SetWindowFullscreen(ventana_, completa ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    SDL_Window* ventana_;
    bool entero_;
    std::string titulo_, titulo_puesto_;
    int volumen_;
    std::vector<std::pair<const tecla_pc*, const tecla_pc*>> mapa_;
    teclas_unidas unidas_;
    mandos mandos_;
    salidas_jugador salidas_;
    estados estado_;
    cuadro_propio ultimo_;  // the last picture the window was given
    escalador escalador_;
    uint32_t tabla_[256];
    SDL_Surface* sombra_ = nullptr;
    bool redibuja_ = true;
    SDL_Scancode tecla_rapido_ = SDL_SCANCODE_UNKNOWN;  // the key held for fast forward
    int64_t mostrados_ = 0;
    std::chrono::steady_clock::time_point dibujado_;
    rectangulo rect_{0, 0, 0, 0};
    int raton_x_ = -1, raton_y_ = -1;
    uint8_t botones_ = 0, pulsados_ = 0;
    ritmo_real ritmo_;
    SDL_AudioDeviceID audio_ = 0;
    bool sin_audio_ = false;
    std::vector<int16_t> volumen_muestras_;
};

}  // namespace

std::unique_ptr<anfitrion> crea_ventana(const configuracion& conf, std::string& error) {
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        error = "there is no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    // The window's own framebuffer (shared memory on X11), not one kept through a GL renderer,
    // which without a GPU costs a whole core in a software rasteriser.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM are the host's: they end the run with every output finished.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // When no display server answers, SDL falls back on a driver whose window nobody sees (or
    // on the console's); only a driver that the user chose in SDL_VIDEODRIVER is taken so.
    const char* elegido = getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string usado = driver ? driver : "";
    if ((!elegido || !*elegido) && usado != "x11" && usado != "wayland") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::string donde;
        if (display && *display) donde = std::string("DISPLAY=") + display;
        if (wayland && *wayland)
            donde += (donde.empty() ? "WAYLAND_DISPLAY=" : " or at WAYLAND_DISPLAY=") +
                     std::string(wayland);
        error = "no display server answers at " + donde;
        return nullptr;
    }
    int ancho = 0, alto = 0, escala = escala_que_cabe(conf.escala, ancho, alto);
    if (escala != conf.escala)
        fprintf(stderr, "%s: scale %d does not fit the desktop's %d x %d: scale %d\n",
                conf.titulo.c_str(), conf.escala, ancho, alto, escala);
    SDL_Window* w =
        SDL_CreateWindow(conf.titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         320 * escala, 240 * escala, SDL_WINDOW_RESIZABLE);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 320, 240);
    // Gamepads are a convenience: a host without them plays as well.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return std::make_unique<ventana>(w, conf);
}

}  // namespace pc
