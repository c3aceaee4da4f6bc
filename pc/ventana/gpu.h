// The picture presented on the GPU, through OpenGL 2.1 on an SDL window, in step with the
// display's vsync. Each picture goes up as it is, palette indices and the DAC's 256 colours;
// the GPU makes the colours into an intermediate texture, then scales it into the same 4:3
// box, and with the same filter, as the CPU's scaler (escalado.h): nearest up to a whole
// multiple, then linear. The two give the same pixels: exactly where the CPU's is one source
// pixel's own colour (at every source pixel's centre, from twice the size up), within two
// levels where it mixes two. It can mix two pictures by a weight, and show the CRT look of
// crt.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/nucleo/anfitrion.h"
#include "pc/ventana/capa.h"
#include "pc/ventana/crt.h"
#include "pc/presentacion/escalado.h"
#include "pc/ventana/gpu_gl.h"

namespace pc {

// How the pictures are drawn in the window.
struct ajustes_presentacion {
    bool solo_enteros = false;  // whole multiples only (rectangulo_entero), else the 4:3 box
    aspecto estilo = aspecto::nitido;
    float mezcla = 0;  // how much of the second picture is mixed into the first, 0 to 1
};

class presentador_gpu {
  public:
    // On a window made with SDL_WINDOW_OPENGL. Null, with why in `motivo`, when there is no
    // usable OpenGL there, or when it renders on the CPU (Mesa's llvmpipe, for instance) and
    // `admite_software` is false: the CPU scaler does better there.
    static std::unique_ptr<presentador_gpu> crea(SDL_Window* ventana, bool admite_software,
                                                 std::string& motivo);
    ~presentador_gpu();
    presentador_gpu(const presentador_gpu&) = delete;
    presentador_gpu& operator=(const presentador_gpu&) = delete;

    // The renderer and the vsync taken, for the line that says which path the window took.
    const std::string& descripcion() const { return descripcion_; }
    // Whether the swap waits for the display's vsync.
    bool con_vsync() const { return vsync_; }

    // The picture to show, and the one that the weight mixes into it.
    void sube(const cuadro& c) { sube(0, c); }
    void sube_siguiente(const cuadro& c) { sube(1, c); }

    // A host layer over the picture's box, as compone_capa lays it, in two colours
    // 0xRRGGBB: `cual` 0 or 1, the second over the first. An empty layer takes it off.
    void pon_capa(int cual, const capa& c, uint32_t fondo, uint32_t letra);

    // Draws the window, `ancho` x `alto` pixels of drawable (SDL_GL_GetDrawableSize), and
    // shows it at the next vsync; the margins black. Gives where the picture went.
    rectangulo dibuja(int ancho, int alto, const ajustes_presentacion& a);

    // What the last dibuja showed, drawn again and read back: `ancho` x `alto` pixels,
    // 0xAARRGGBB, the top row first. For screenshots and tests.
    void lee_pixeles(std::vector<uint32_t>& pixeles, int& ancho, int& alto);

  private:
    presentador_gpu() = default;
    bool prepara(std::string& motivo);
    void sube(int cual, const cuadro& c);
    rectangulo pinta(int ancho, int alto, const ajustes_presentacion& a);
    void pinta_intermedia(float mezcla);
    void pinta_capas(const rectangulo& r, int alto);

    SDL_Window* ventana_ = nullptr;
    SDL_GLContext contexto_ = nullptr;
    funciones_gl gl_;
    std::string descripcion_;
    bool vsync_ = false;
    GLuint intermedio_ = 0, nitido_ = 0, crt_ = 0, capa_ = 0;  // the programs
    GLuint indices_[2] = {}, paletas_[2] = {};
    int ancho_[2] = {}, alto_[2] = {};   // each picture's size, 0 before the first
    GLuint intermedia_ = 0, marco_ = 0;  // the intermediate texture and its framebuffer
    int ancho_intermedia_ = 0, alto_intermedia_ = 0;
    struct capa_gpu {
        GLuint textura = 0;
        int ancho = 0, alto = 0;  // 0: none shown
        uint32_t fondo = 0, letra = 0;
    };
    capa_gpu capas_[2];
    bool cargadas_ = false;  // whether every GL function was found
    bool intermedia_al_dia_ = false;
    float mezcla_hecha_ = -1;
    int ancho_dibujado_ = 0, alto_dibujado_ = 0;
    ajustes_presentacion dibujados_;
};

}  // namespace pc
