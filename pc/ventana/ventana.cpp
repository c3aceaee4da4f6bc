// The window backend: the window made on the display that pantalla.cpp opened, and unmade.
#include "pc/ventana/ventana.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/configuracion/ajustes.h"
#include "pc/idioma.h"
#include "pc/ventana/escritorio.h"
#include "pc/ventana/pantalla.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

ventana_sdl::ventana_sdl(SDL_Window* w, const configuracion& conf)
    : ventana_(w),
      entero_(conf.escalado_entero),
      titulo_(conf.titulo),
      volumen_(conf.volumen),
      escala_(conf.escala),
      mapa_(conf.mapa_teclas),
      mandos_(conf.mando),
      salidas_(conf.carpeta_fotos.empty() ? carpeta_fotos_usual() : conf.carpeta_fotos, conf.titulo,
               conf.fotos_4_3),
      imprime_cifras_(conf.estadisticas),
      resumido_(std::chrono::steady_clock::now()) {
    estado_.silencio = conf.silencio;
    if (conf.pantalla_completa) alterna_pantalla_completa();
    pon_titulo();
}

ventana_sdl::~ventana_sdl() {
    audio_.reset();
    SDL_FreeSurface(sombra_);
    SDL_DestroyWindow(ventana_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<anfitrion> crea_ventana(const configuracion& conf, std::string& error) {
    if (!abre_pantalla(conf.titulo, error)) return nullptr;
    int ancho = 0, alto = 0, escala = escala_que_cabe(conf.escala, ancho, alto);
    if (escala != conf.escala)
        fprintf(stderr, traduce("%s: scale %d does not fit the desktop's %d x %d: scale %d\n"),
                conf.titulo.c_str(), conf.escala, ancho, alto, escala);
    SDL_Window* w =
        SDL_CreateWindow(conf.titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         320 * escala, 240 * escala, SDL_WINDOW_RESIZABLE);
    if (!w) {
        error = traduce("cannot open a window: ") + std::string(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 320, 240);
    // Gamepads are a convenience: a host without them plays as well.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return std::make_unique<ventana_sdl>(w, conf);
}

}  // namespace pc
