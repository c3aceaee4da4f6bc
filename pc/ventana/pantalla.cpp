// The display the window goes on: SDL's video opened within a deadline on the display the
// environment names, and an end for the run when that display goes away.
#include "pc/ventana/pantalla.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "pc/idioma.h"

namespace pc {

namespace {

constexpr auto plazo = std::chrono::seconds(5);

std::string programa_, donde_;
void (*fin_)() = nullptr;

// A display that takes the connection and never answers would hold SDL's start for ever, out
// of reach of every signal but SIGKILL: a child process tries it first, and is given up after
// the deadline. The child goes with its parent, whatever way the parent ends. Only while
// nothing of SDL runs: no thread of its can then hold a lock that the child would wait for.
bool responde_a_tiempo() {
    if (SDL_WasInit(0) != 0) return true;
    pid_t padre = getpid();
    pid_t hijo = fork();
    if (hijo < 0) return true;  // no probe: the open itself decides
    if (hijo == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != padre) _exit(1);
        _exit(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 0 : 1);
    }
    auto hasta = std::chrono::steady_clock::now() + plazo;
    while (std::chrono::steady_clock::now() < hasta) {
        pid_t r = waitpid(hijo, nullptr, WNOHANG);
        if (r == hijo || (r < 0 && errno != EINTR)) return true;
        usleep(10000);
    }
    kill(hijo, SIGKILL);
    waitpid(hijo, nullptr, 0);
    return false;
}

// The line and the outputs' end once; a loss met again on the way only exits.
[[noreturn]] void completa_sin_pantalla() {
    static bool terminando = false;
    if (!terminando) {
        terminando = true;
        fprintf(stderr, traduce("%s: the display went away (%s): the run ends here\n"),
                programa_.c_str(), donde_.c_str());
        if (fin_) fin_();
    }
    fflush(stdout);
    _exit(1);
}

// Xlib's own handler exits at once, leaving the outputs unfinished; this one never returns
// either, but finishes them first.
int al_perder_x(Display*) { completa_sin_pantalla(); }

void vigila_x() {
    void* x = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);  // the one SDL loaded
    if (!x) return;
    using manejador = int (*)(Display*);
    if (auto pon = reinterpret_cast<manejador (*)(manejador)>(dlsym(x, "XSetIOErrorHandler")))
        pon(al_perder_x);
    dlclose(x);
}

using manejador_error_x = int (*)(Display*, XErrorEvent*);
manejador_error_x manejador_previo = nullptr;
int errores_x = 0, codigo_error_x = 0, peticion_error_x = 0;

int anota_error_x(Display*, XErrorEvent* e) {
    if (errores_x++ == 0) codigo_error_x = e->error_code, peticion_error_x = e->request_code;
    return 0;
}

// One of Xlib's functions, where SDL loaded it; null where it did not (not on X11).
void* de_xlib(const char* nombre) {
    void* x = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x) return nullptr;
    void* f = dlsym(x, nombre);
    dlclose(x);
    return f;
}

}  // namespace

void vigila_errores_x() {
    errores_x = 0;
    auto pon =
        reinterpret_cast<manejador_error_x (*)(manejador_error_x)>(de_xlib("XSetErrorHandler"));
    if (pon) manejador_previo = pon(anota_error_x);
}

bool hubo_error_x(SDL_Window* ventana, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto sincroniza = reinterpret_cast<int (*)(Display*, Bool)>(de_xlib("XSync"));
    if (ventana && sincroniza && SDL_GetWindowWMInfo(ventana, &info) &&
        info.subsystem == SDL_SYSWM_X11)
        sincroniza(info.info.x11.display, False);
    auto pon =
        reinterpret_cast<manejador_error_x (*)(manejador_error_x)>(de_xlib("XSetErrorHandler"));
    if (pon) pon(manejador_previo);
    if (errores_x == 0) return false;
    error = traduce("the X server refused a request (error ") + std::to_string(codigo_error_x) +
            traduce(", request ") + std::to_string(peticion_error_x) + ")";
    return true;
}

bool abre_pantalla(const std::string& programa, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    programa_ = programa;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const char* elegido = getenv("SDL_VIDEODRIVER");
    bool hay_x = display && *display, hay_wayland = wayland && *wayland;
    bool hay_eleccion = elegido && *elegido;
    if (!hay_x && !hay_wayland && !hay_eleccion) {
        error = traduce("there is no display to open a window on (DISPLAY is not set)");
        return false;
    }
    donde_.clear();
    if (hay_x) donde_ = std::string("DISPLAY=") + display;
    if (hay_wayland)
        donde_ += (donde_.empty() ? "WAYLAND_DISPLAY=" : traduce(" or at WAYLAND_DISPLAY=")) +
                  std::string(wayland);
    if (donde_.empty()) donde_ = std::string("SDL_VIDEODRIVER=") + elegido;
    // The window's own framebuffer (shared memory on X11), not one kept through a GL renderer,
    // which without a GPU costs a whole core in a software rasteriser.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM are the host's: they end the run with every output finished.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!responde_a_tiempo()) {
        error = traduce("no display server answers at ") + donde_ + traduce(" (none within ") +
                std::to_string(plazo.count()) + " s)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = traduce("cannot open a window: ") + std::string(SDL_GetError());
        return false;
    }
    // When no display server answers, SDL falls back on a driver whose window nobody sees (or
    // on the console's); only a driver that the user chose in SDL_VIDEODRIVER is taken so.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string usado = driver ? driver : "";
    if (!hay_eleccion && usado != "x11" && usado != "wayland") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = traduce("no display server answers at ") + donde_;
        return false;
    }
    if (usado == "x11") vigila_x();
    return true;
}

void retiene_bibliotecas() {
    dl_iterate_phdr(
        [](dl_phdr_info* i, size_t, void*) {
            if (i->dlpi_name && *i->dlpi_name)
                dlopen(i->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

void al_perder_pantalla(void (*fin)()) { fin_ = fin; }

void comprueba_pantalla(SDL_Window* ventana) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(ventana, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    void* wl = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!wl) return;
    auto error = reinterpret_cast<int (*)(wl_display*)>(dlsym(wl, "wl_display_get_error"));
    bool perdida = error && error(info.info.wl.display) != 0;
    dlclose(wl);
    if (perdida) completa_sin_pantalla();
}

}  // namespace pc
