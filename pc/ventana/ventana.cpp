#include "pc/ventana/ventana.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "pc/teclas.h"
#include "pc/ventana/escalado.h"

namespace pc {

namespace {

// The host's key, as the PC keyboard's scan code (set 1) and whether it comes after 0xE0:
// SDL's scancode (the key's place, whatever the layout) names the key in the PC's table.
bool codigo_pc(SDL_Scancode s, uint8_t& codigo, bool& extendida) {
    static const auto teclas = [] {
        struct par {
            SDL_Scancode s;
            const char* tecla;
        };
        static const par nombradas[] = {
            {SDL_SCANCODE_ESCAPE, "esc"},
            {SDL_SCANCODE_MINUS, "minus"},
            {SDL_SCANCODE_EQUALS, "equals"},
            {SDL_SCANCODE_BACKSPACE, "backspace"},
            {SDL_SCANCODE_TAB, "tab"},
            {SDL_SCANCODE_LEFTBRACKET, "lbracket"},
            {SDL_SCANCODE_RIGHTBRACKET, "rbracket"},
            {SDL_SCANCODE_RETURN, "enter"},
            {SDL_SCANCODE_LCTRL, "ctrl"},
            {SDL_SCANCODE_SEMICOLON, "semicolon"},
            {SDL_SCANCODE_APOSTROPHE, "quote"},
            {SDL_SCANCODE_GRAVE, "backquote"},
            {SDL_SCANCODE_LSHIFT, "lshift"},
            {SDL_SCANCODE_BACKSLASH, "backslash"},
            {SDL_SCANCODE_NONUSBACKSLASH, "intlbackslash"},
            {SDL_SCANCODE_COMMA, "comma"},
            {SDL_SCANCODE_PERIOD, "period"},
            {SDL_SCANCODE_SLASH, "slash"},
            {SDL_SCANCODE_RSHIFT, "rshift"},
            {SDL_SCANCODE_KP_MULTIPLY, "kpmultiply"},
            {SDL_SCANCODE_LALT, "alt"},
            {SDL_SCANCODE_SPACE, "space"},
            {SDL_SCANCODE_CAPSLOCK, "capslock"},
            {SDL_SCANCODE_NUMLOCKCLEAR, "numlock"},
            {SDL_SCANCODE_SCROLLLOCK, "scrolllock"},
            {SDL_SCANCODE_KP_MINUS, "kpminus"},
            {SDL_SCANCODE_KP_PLUS, "kpplus"},
            {SDL_SCANCODE_KP_PERIOD, "kpperiod"},
            {SDL_SCANCODE_KP_ENTER, "kpenter"},
            {SDL_SCANCODE_RCTRL, "rctrl"},
            {SDL_SCANCODE_KP_DIVIDE, "kpdivide"},
            {SDL_SCANCODE_RALT, "ralt"},
            {SDL_SCANCODE_HOME, "home"},
            {SDL_SCANCODE_UP, "up"},
            {SDL_SCANCODE_PAGEUP, "pgup"},
            {SDL_SCANCODE_LEFT, "left"},
            {SDL_SCANCODE_RIGHT, "right"},
            {SDL_SCANCODE_END, "end"},
            {SDL_SCANCODE_DOWN, "down"},
            {SDL_SCANCODE_PAGEDOWN, "pgdn"},
            {SDL_SCANCODE_INSERT, "ins"},
            {SDL_SCANCODE_DELETE, "del"},
        };
        std::vector<const tecla_pc*> t(SDL_NUM_SCANCODES);
        auto nombra = [&](int codigo_sdl, const std::string& tecla) {
            t[size_t(codigo_sdl)] = busca_tecla_pc(tecla);
            if (!t[size_t(codigo_sdl)])
                throw std::logic_error("the window names no PC key '" + tecla + "'");
        };
        // SDL counts letters from A, digits from 1 to 9 then 0, and keypad digits likewise.
        for (int i = 0; i < 26; ++i) nombra(SDL_SCANCODE_A + i, std::string(1, char('a' + i)));
        for (int i = 0; i < 10; ++i) nombra(SDL_SCANCODE_1 + i, std::to_string((i + 1) % 10));
        for (int i = 0; i < 10; ++i)
            nombra(SDL_SCANCODE_KP_1 + i, "kp" + std::to_string((i + 1) % 10));
        for (int i = 0; i < 12; ++i) nombra(SDL_SCANCODE_F1 + i, "f" + std::to_string(i + 1));
        for (const par& p : nombradas) nombra(p.s, p.tecla);
        return t;
    }();
    const tecla_pc* t = s >= 0 && s < SDL_NUM_SCANCODES ? teclas[size_t(s)] : nullptr;
    if (!t) return false;
    codigo = t->codigo;
    extendida = t->extendida;
    return true;
}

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

class ventana final : public anfitrion {
  public:
    ventana(SDL_Window* w, bool entero, std::string titulo)
        : ventana_(w), entero_(entero), titulo_(std::move(titulo)) {}

    ~ventana() override {
        cierra_audio();
        SDL_FreeSurface(sombra_);
        SDL_DestroyWindow(ventana_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool recoge_eventos(std::vector<tecla_host>& teclas) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) suelta_todas(teclas);
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        redibuja_ = true;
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
                    bool pulsada = e.type == SDL_KEYDOWN;
                    if (pulsada && e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                        (e.key.keysym.mod & KMOD_ALT)) {
                        alterna_pantalla_completa();
                        break;
                    }
                    uint8_t codigo;
                    bool extendida;
                    if (!codigo_pc(e.key.keysym.scancode, codigo, extendida)) break;
                    int clave = extendida * 128 + codigo;
                    if (pulsada)
                        pulsadas_.insert(clave);
                    else if (!pulsadas_.erase(clave))
                        break;
                    teclas.push_back({codigo, extendida, pulsada});
                    break;
                }
                default: break;
            }
        }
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

    bool quiere_cuadro(int64_t) const override {
        return !(SDL_GetWindowFlags(ventana_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    }

    // The picture is scaled on the CPU straight into the window's surface: cheap enough at
    // 70 frames a second, and the same on a desktop, under Xvfb or over a remote display. A
    // picture the window already shows costs nothing: a still screen takes no CPU.
    bool toma_cuadro(const cuadro& c) override {
        if (!c.cambiado && !redibuja_) return ++mostrados_, true;
        SDL_Surface* s = SDL_GetWindowSurface(ventana_);
        SDL_Surface* d = s && s->format->BytesPerPixel != 4 ? sombra(s) : s;
        if (!d) return true;
        redibuja_ = false;
        for (int i = 0; i < 256; ++i)
            tabla_[i] = SDL_MapRGB(d->format, componente_8bits(c.dac[i][0]),
                                   componente_8bits(c.dac[i][1]), componente_8bits(c.dac[i][2]));
        rectangulo r =
            entero_ ? rectangulo_entero(c.ancho, c.alto, d->w, d->h) : rectangulo_4_3(d->w, d->h);
        rect_ = r;
        if (SDL_MUSTLOCK(d)) SDL_LockSurface(d);
        auto* destino =
            static_cast<uint32_t*>(d->pixels) + size_t(r.y) * size_t(d->pitch / 4) + r.x;
        escalador_.escala(c.indices, c.ancho, c.alto, tabla_, destino, d->pitch / 4, r.ancho,
                          r.alto);
        if (SDL_MUSTLOCK(d)) SDL_UnlockSurface(d);
        borra_margenes(d, r);
        if (d != s && SDL_BlitSurface(d, nullptr, s, nullptr) != 0) return true;
        if (SDL_UpdateWindowSurface(ventana_) == 0) ++mostrados_;
        return true;
    }

    int64_t mostrados() const override { return mostrados_; }

    bool quiere_sonido() const override { return true; }

    // The device plays from its own thread out of SDL's queue, kept 50 to 100 ms ahead, so the
    // picture's pacing never makes the sound stutter. It is opened at the first sound: a
    // program that never beeps never touches the host's audio.
    bool toma_sonido(const int16_t* muestras, size_t n) override {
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

    void sincroniza(int64_t virtual_ns) override {
        using reloj = std::chrono::steady_clock;
        auto ahora = reloj::now();
        if (!en_marcha_) {
            origen_ = ahora - std::chrono::nanoseconds(virtual_ns);
            en_marcha_ = true;
        }
        auto meta = origen_ + std::chrono::nanoseconds(virtual_ns);
        if (meta > ahora) {
            std::this_thread::sleep_until(meta);
        } else if (ahora - meta > std::chrono::milliseconds(250)) {
            origen_ = ahora - std::chrono::nanoseconds(virtual_ns);  // the host fell behind
        }
    }

  private:
    static constexpr size_t muestras_cola = 4800;  // 100 ms at 48 kHz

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

    void alterna_pantalla_completa() {
        bool completa = SDL_GetWindowFlags(ventana_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(ventana_, completa ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // Keys held when the window loses the focus would otherwise stay down for ever.
    void suelta_todas(std::vector<tecla_host>& teclas) {
        for (int clave : pulsadas_) teclas.push_back({uint8_t(clave & 127), clave >= 128, false});
        pulsadas_.clear();
    }

    SDL_Window* ventana_;
    bool entero_;
    escalador escalador_;
    uint32_t tabla_[256];
    SDL_Surface* sombra_ = nullptr;
    bool redibuja_ = true;
    int64_t mostrados_ = 0;
    std::set<int> pulsadas_;
    rectangulo rect_{0, 0, 0, 0};
    int raton_x_ = -1, raton_y_ = -1;
    uint8_t botones_ = 0, pulsados_ = 0;
    bool en_marcha_ = false;
    std::string titulo_;
    SDL_AudioDeviceID audio_ = 0;
    bool sin_audio_ = false;
    std::chrono::steady_clock::time_point origen_;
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
    Uint32 banderas = SDL_WINDOW_RESIZABLE;
    if (conf.pantalla_completa) banderas |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w =
        SDL_CreateWindow(conf.titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         320 * conf.escala, 240 * conf.escala, banderas);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 320, 240);
    return std::make_unique<ventana>(w, conf.escalado_entero, conf.titulo);
}

}  // namespace pc
