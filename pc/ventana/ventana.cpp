// The window backend: the window made on the display that pantalla.cpp opened, drawn on the
// GPU or the CPU as --renderer asks and the host allows, and unmade.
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

ventana_sdl::ventana_sdl(SDL_Window* w, const configuracion& conf,
                         std::unique_ptr<presentador_gpu> gpu)
    : ventana_(w),
      entero_(conf.escalado_entero),
      titulo_(conf.titulo),
      volumen_(conf.volumen),
      escala_(conf.escala),
      mapa_(conf.mapa_teclas),
      mandos_(conf.mando),
      salidas_(conf.carpeta_fotos.empty() ? carpeta_fotos_usual() : conf.carpeta_fotos, conf.titulo,
               conf.fotos_4_3),
      crt_(conf.aspecto_crt),
      imprime_cifras_(conf.estadisticas),
      resumido_(std::chrono::steady_clock::now()) {
    if (gpu) {
        ajustes_presentacion a{conf.escalado_entero, crt_ ? aspecto::crt : aspecto::nitido, 0};
        gpu_ = std::make_unique<hilo_gpu>(
            w, std::move(gpu), conf.ritmo_mezcla ? modo_ritmo::mezcla : modo_ritmo::exacto, a);
    }
    mezcla_cpu_ = conf.ritmo_mezcla && !gpu_;
    if (mezcla_cpu_) periodo_vsync_ = periodo_pantalla_ns(w);
    estado_.silencio = conf.silencio;
    if (conf.pantalla_completa) alterna_pantalla_completa();
    pon_titulo();
}

ventana_sdl::~ventana_sdl() {
    audio_.reset();
    gpu_.reset();
    SDL_FreeSurface(sombra_);
    SDL_DestroyWindow(ventana_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

namespace {

SDL_Window* abre_ventana(const configuracion& conf, int escala, Uint32 opciones) {
    return SDL_CreateWindow(conf.titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            320 * escala, 240 * escala, SDL_WINDOW_RESIZABLE | opciones);
}

// The window on the GPU where --renderer lets it and OpenGL works there, else on the CPU;
// one line says which, and why it fell back.
SDL_Window* abre_con_presentador(const configuracion& conf, int escala,
                                 std::unique_ptr<presentador_gpu>& gpu) {
    std::string motivo = "--renderer cpu";
    if (conf.dibujo_ventana != dibujo::cpu) {
        // A broken OpenGL driver can make the X server refuse a request: no GPU, then.
        vigila_errores_x();
        SDL_Window* w = abre_ventana(conf, escala, SDL_WINDOW_OPENGL);
        if (!w) motivo = traduce("no OpenGL window: ") + std::string(SDL_GetError());
        if (w) gpu = presentador_gpu::crea(w, conf.dibujo_ventana == dibujo::gpu, motivo);
        std::string error_x;
        if (hubo_error_x(w, error_x)) gpu.reset(), motivo = traduce("OpenGL here: ") + error_x;
        retiene_bibliotecas();
        if (gpu) {
            fprintf(stderr, traduce("%s: drawing on the GPU (%s)\n"), conf.titulo.c_str(),
                    gpu->descripcion().c_str());
            return w;
        }
        if (w) SDL_DestroyWindow(w);
    }
    fprintf(stderr, traduce("%s: drawing on the CPU: %s\n"), conf.titulo.c_str(), motivo.c_str());
    return abre_ventana(conf, escala, 0);
}

}  // namespace

std::unique_ptr<anfitrion> crea_ventana(const configuracion& conf, std::string& error) {
    if (!abre_pantalla(conf.titulo, error)) return nullptr;
    int ancho = 0, alto = 0, escala = escala_que_cabe(conf.escala, ancho, alto);
    if (escala != conf.escala)
        fprintf(stderr, traduce("%s: scale %d does not fit the desktop's %d x %d: scale %d\n"),
                conf.titulo.c_str(), conf.escala, ancho, alto, escala);
    std::unique_ptr<presentador_gpu> gpu;
    SDL_Window* w = abre_con_presentador(conf, escala, gpu);
    if (!w) {
        error = traduce("cannot open a window: ") + std::string(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 320, 240);
    // Gamepads are a convenience: a host without them plays as well.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return std::make_unique<ventana_sdl>(w, conf, std::move(gpu));
}

}  // namespace pc
