// The desktop as SDL and X11 tell it: its usable size, whether a window manager runs, and the
// display mode's rate.
#include "pc/ventana/escritorio.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

namespace pc {

int escala_que_cabe(int escala, int& ancho, int& alto) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return escala;
    ancho = r.w, alto = r.h;
    while (escala > 1 && (320 * escala > r.w || 240 * escala > r.h)) --escala;
    return escala;
}

int64_t periodo_pantalla_ns(SDL_Window* w) {
    SDL_DisplayMode modo;
    int hz = SDL_GetWindowDisplayMode(w, &modo) == 0 ? modo.refresh_rate : 0;
    return 1'000'000'000 / (hz > 0 ? hz : 60);
}

// Xlib is SDL's to load; its functions are looked up where SDL loaded it, so that the window
// backend links no X library of its own.
bool hay_gestor_ventanas(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return true;
    auto interna = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
    auto raiz = reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(x11, "XDefaultRootWindow"));
    auto propiedad =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(x11, "XGetWindowProperty"));
    auto libera = reinterpret_cast<decltype(&XFree)>(dlsym(x11, "XFree"));
    bool hay = true;
    if (interna && raiz && propiedad && libera) {
        Display* d = info.info.x11.display;
        // An EWMH window manager names its check window on the root window.
        Atom comprobacion = interna(d, "_NET_SUPPORTING_WM_CHECK", True);
        Atom tipo = 0;
        int formato = 0;
        unsigned long n = 0, resto = 0;
        unsigned char* datos = nullptr;
        hay = comprobacion != None &&
              propiedad(d, raiz(d), comprobacion, 0, 1, False, XA_WINDOW, &tipo, &formato, &n,
                        &resto, &datos) == Success &&
              n == 1;
        if (datos) libera(datos);
    }
    dlclose(x11);
    return hay;
}

}  // namespace pc
