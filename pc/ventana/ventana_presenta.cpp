// The window's picture: each refresh scaled on the CPU into the window's surface (or a 32-bit
// one that SDL converts), the margins black, or handed to the GPU's thread; and the machine
// paced to real time. On the CPU the margins are drawn, and the whole window pushed, only when
// they may have changed: otherwise the picture's rectangle alone.
#include <algorithm>
#include <chrono>
#include <thread>

#include "pc/ventana/crt.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

bool ventana_sdl::toma_cuadro(const cuadro& c) {
    if (c.cambiado || ultimo_.vacio()) {
        ultimo_.copia(c);
        redibuja_ = true;
    }
    ultimo_.refresco = c.refresco;
    if (gpu_) {
        gpu_->entrega(c);
        // A list at the shown size follows the window's.
        int ancho = 0, alto = 0;
        tamano_dibujo(ancho, alto);
        rectangulo r = caja(ancho, alto);
        if (r.ancho != rect_.ancho || r.alto != rect_.alto) dibuja_gpu();
        return true;
    }
    if (!visible()) return true;
    // Fast forward shows some 50 pictures a second, not every refresh.
    auto ahora = std::chrono::steady_clock::now();
    if (estado_.rapido && ahora - dibujado_ < std::chrono::milliseconds(20)) return true;
    presentado_ = c.refresco;
    presentado_ns_ =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ahora.time_since_epoch()).count();
    if (!redibuja_) return ++mostrados_, true;
    dibujado_ = ahora;
    dibuja();
    return true;
}

void ventana_sdl::tamano_dibujo(int& ancho, int& alto) {
    if (gpu_) return SDL_GL_GetDrawableSize(ventana_, &ancho, &alto);
    SDL_Surface* s = SDL_GetWindowSurface(ventana_);
    if (s)
        ancho = s->w, alto = s->h;
    else
        SDL_GetWindowSize(ventana_, &ancho, &alto);
}

rectangulo ventana_sdl::caja(int ancho, int alto) const {
    return entero_ ? rectangulo_entero(ultimo_.ancho, ultimo_.alto, ancho, alto)
                   : rectangulo_4_3(ancho, alto);
}

void ventana_sdl::dibuja_gpu() {
    int ancho = 0, alto = 0;
    tamano_dibujo(ancho, alto);
    rect_ = caja(ancho, alto);
    if (muestra_capa() && (capa_lista_.ancho != rect_.ancho || capa_lista_.alto != rect_.alto))
        capa_lista_ = dibuja_aviso(rect_.ancho, rect_.alto, texto_lista());
    gpu_->pon_capa(0, aviso_, 0x000060, 0xFFFF55);
    gpu_->pon_capa(1, muestra_capa() ? capa_lista_ : capa{}, 0x003000, 0xFFFFFF);
    gpu_->redibuja();
}

void ventana_sdl::dibuja() {
    if (ultimo_.vacio()) return;
    if (gpu_) return dibuja_gpu();
    SDL_Surface* s = SDL_GetWindowSurface(ventana_);
    SDL_Surface* d = s && s->format->BytesPerPixel != 4 ? sombra(s) : s;
    if (!d) return;
    redibuja_ = false;
    const SDL_PixelFormat& f = *d->format;
    tabla_pixeles(ultimo_.dac, {f.Rshift, f.Gshift, f.Bshift, f.Amask, f.Rloss, f.Gloss, f.Bloss},
                  tabla_);
    rectangulo r = caja(d->w, d->h);
    // A new surface, another box, or a window shown again: the margins as well.
    bool entera = entera_ || s != superficie_ || s->w != superficie_ancho_ ||
                  s->h != superficie_alto_ || r.x != rect_.x || r.y != rect_.y ||
                  r.ancho != rect_.ancho || r.alto != rect_.alto;
    rect_ = r;
    if (SDL_MUSTLOCK(d)) SDL_LockSurface(d);
    auto* destino = static_cast<uint32_t*>(d->pixels) + size_t(r.y) * size_t(d->pitch / 4) + r.x;
    escalador_.escala(ultimo_.indices.data(), ultimo_.ancho, ultimo_.alto, tabla_, destino,
                      d->pitch / 4, r.ancho, r.alto);
    if (crt_) aplica_crt(destino, d->pitch / 4, r.ancho, r.alto, {f.Rshift, f.Gshift, f.Bshift});
    compone_capa(aviso_, destino, d->pitch / 4, r.ancho, r.alto, SDL_MapRGB(&f, 0, 0, 0x60),
                 SDL_MapRGB(&f, 0xFF, 0xFF, 0x55));
    // The list at the shown size, one layer pixel a window pixel: it stays legible at any scale.
    if (muestra_capa() && (capa_lista_.ancho != r.ancho || capa_lista_.alto != r.alto))
        capa_lista_ = dibuja_aviso(r.ancho, r.alto, texto_lista());
    if (muestra_capa())
        compone_capa(capa_lista_, destino, d->pitch / 4, r.ancho, r.alto,
                     SDL_MapRGB(&f, 0, 0x30, 0), SDL_MapRGB(&f, 0xFF, 0xFF, 0xFF));
    if (SDL_MUSTLOCK(d)) SDL_UnlockSurface(d);
    if (entera) borra_margenes(d, r);
    // The host's own layers go over the picture here; one outside it sets entera_.
    if (d != s && SDL_BlitSurface(d, nullptr, s, nullptr) != 0) return;
    SDL_Rect cambiado{r.x, r.y, r.ancho, r.alto};
    int hecho = entera ? SDL_UpdateWindowSurface(ventana_)
                       : SDL_UpdateWindowSurfaceRects(ventana_, &cambiado, 1);
    if (hecho != 0) return;
    ++mostrados_;
    entera_ = false;
    superficie_ = s, superficie_ancho_ = s->w, superficie_alto_ = s->h;
}

SDL_Surface* ventana_sdl::sombra(SDL_Surface* s) {
    if (!sombra_ || sombra_->w != s->w || sombra_->h != s->h) {
        SDL_FreeSurface(sombra_);
        sombra_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    return sombra_;
}

void ventana_sdl::borra_margenes(SDL_Surface* s, const rectangulo& r) {
    Uint32 negro = SDL_MapRGB(s->format, 0, 0, 0);
    SDL_Rect margenes[4] = {{0, 0, s->w, r.y},
                            {0, r.y + r.alto, s->w, s->h - r.y - r.alto},
                            {0, r.y, r.x, r.alto},
                            {r.x + r.ancho, r.y, s->w - r.x - r.ancho, r.alto}};
    for (const SDL_Rect& m : margenes)
        if (m.w > 0 && m.h > 0) SDL_FillRect(s, &m, negro);
}

// The host time at which the refresh just handed over is due is its end, for the pacer and
// for --stats; the GPU's pacer learns it again whenever real time starts afresh.
void ventana_sdl::sincroniza(int64_t virtual_ns) {
    if (estado_.rapido) return ritmo_.reinicia();
    auto ahora = std::chrono::steady_clock::now();
    int64_t ahora_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ahora.time_since_epoch()).count();
    int64_t espera = ritmo_.espera(virtual_ns, ahora_ns);
    int64_t fin_ns = ritmo_.origen() + virtual_ns;
    if (gpu_ && ritmo_.origen() != origen_ritmo_) {
        origen_ritmo_ = ritmo_.origen();
        gpu_->sigue_maquina(ultimo_.refresco, fin_ns);
    }
    if (!gpu_ && presentado_ == ultimo_.refresco) {
        imagen_vsync d;
        d.primero = d.segundo = presentado_;
        d.retraso_ns = double(std::max<int64_t>(0, presentado_ns_ - fin_ns));
        estadisticas_.anota_vsync(std::max(presentado_ns_, fin_ns), d);
    }
    if (espera) std::this_thread::sleep_until(ahora + std::chrono::nanoseconds(espera));
}

std::string ventana_sdl::figuras_presentacion() {
    resumen_presentacion r = gpu_ ? gpu_->resume_total() : estadisticas_.resume_total();
    if (r.segundos <= 0) return "";
    return std::string(gpu_ ? "on the GPU, " : "on the CPU, ") + formatea(r);
}

}  // namespace pc
