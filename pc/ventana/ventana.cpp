// The window backend: whether there is a display to open a window on, and the window made
// and unmade.
#include "pc/ventana/ventana.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/configuracion/ajustes.h"
#include "pc/ventana/escritorio.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

ventana_sdl::ventana_sdl(SDL_Window* w, const configuracion& conf)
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

ventana_sdl::~ventana_sdl() {
    cierra_audio();
    SDL_FreeSurface(sombra_);
    SDL_DestroyWindow(ventana_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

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
    return std::make_unique<ventana_sdl>(w, conf);
}

}  // namespace pc
