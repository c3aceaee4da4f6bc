// The window's picture: each refresh scaled on the CPU into the window's surface (or a 32-bit
// one that SDL converts), the margins black, or handed to the GPU's thread; and the machine
// paced to real time. On the CPU the margins are drawn, and the whole window pushed, only when
// they may have changed: otherwise the picture's rectangle alone. Blending on the CPU, the
// machine's thread draws at the display's vsyncs between its refreshes, two refreshes mixed.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "pc/ventana/crt.h"
#include "pc/ventana/reloj.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

bool ventana_sdl::toma_cuadro(const cuadro& c) {
    if (c.cambiado || ultimo_.vacio()) {
        ultimo_.copia(c);
        redibuja_ = true;
    }
    ultimo_.refresco = c.refresco;
    if (mezcla_cpu_) recientes_.entrega(c);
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
    // Blending, the refresh waits for the vsyncs that show it; fast forward shows it as it is.
    if (mezcla_cpu_ && !estado_.rapido) return true;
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
    dibuja_cpu(ultimo_, nullptr, 0);
}

void ventana_sdl::dibuja_cpu(const cuadro_propio& imagen, const cuadro_propio* segunda,
                             uint32_t peso) {
    SDL_Surface* s = SDL_GetWindowSurface(ventana_);
    SDL_Surface* d = s && s->format->BytesPerPixel != 4 ? sombra(s) : s;
    if (!d) return;
    redibuja_ = false;
    const SDL_PixelFormat& f = *d->format;
    const formato_pixel formato = {f.Rshift, f.Gshift, f.Bshift, f.Amask,
                                   f.Rloss,  f.Gloss,  f.Bloss};
    tabla_pixeles(imagen.dac, formato, tabla_);
    rectangulo r = caja(d->w, d->h);
    // A new surface, another box, or a window shown again: the margins as well.
    bool entera = entera_ || s != superficie_ || s->w != superficie_ancho_ ||
                  s->h != superficie_alto_ || r.x != rect_.x || r.y != rect_.y ||
                  r.ancho != rect_.ancho || r.alto != rect_.alto;
    rect_ = r;
    if (SDL_MUSTLOCK(d)) SDL_LockSurface(d);
    auto* destino = static_cast<uint32_t*>(d->pixels) + size_t(r.y) * size_t(d->pitch / 4) + r.x;
    escalador_.escala(imagen.indices.data(), imagen.ancho, imagen.alto, tabla_, destino,
                      d->pitch / 4, r.ancho, r.alto);
    if (segunda) {
        tabla_pixeles(segunda->dac, formato, tabla_segunda_);
        segunda_.resize(size_t(r.ancho) * size_t(r.alto));
        escalador_.escala(segunda->indices.data(), segunda->ancho, segunda->alto, tabla_segunda_,
                          segunda_.data(), r.ancho, r.ancho, r.alto);
        mezcla_pixeles(destino, d->pitch / 4, segunda_.data(), r.ancho, r.ancho, r.alto, peso);
    }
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
// for --stats; the pacer of the vsyncs (the GPU's, or the CPU's blending) learns it again
// whenever real time starts afresh.
void ventana_sdl::sincroniza(int64_t virtual_ns) {
    if (estado_.rapido) return ritmo_.reinicia();
    const int64_t instante = ahora_ns();
    int64_t espera = ritmo_.espera(virtual_ns, instante);
    int64_t fin_ns = ritmo_.origen() + virtual_ns;
    if ((gpu_ || mezcla_cpu_) && ritmo_.origen() != origen_ritmo_) {
        origen_ritmo_ = ritmo_.origen();
        if (gpu_)
            gpu_->sigue_maquina(ultimo_.refresco, fin_ns);
        else
            ritmo_vsyncs_.sigue_maquina(ultimo_.refresco, fin_ns);
    }
    if (mezcla_cpu_) return presenta_vsyncs(instante + espera);
    if (!gpu_ && presentado_ == ultimo_.refresco) {
        imagen_vsync d;
        d.primero = d.segundo = presentado_;
        d.retraso_ns = double(std::max<int64_t>(0, presentado_ns_ - fin_ns));
        estadisticas_.anota_vsync(std::max(presentado_ns_, fin_ns), d);
    }
    if (espera) duerme_hasta(instante + espera);
}

// The lattice goes on from the last vsync, drawn late when the machine's thread was busy at
// it; a period or more late (after a pause, say), it starts again a period on.
void ventana_sdl::presenta_vsyncs(int64_t despierta_ns) {
    for (;;) {
        if (siguiente_vsync_ + periodo_vsync_ < ahora_ns())
            siguiente_vsync_ = ahora_ns() + periodo_vsync_;
        if (siguiente_vsync_ > despierta_ns) break;
        duerme_hasta(siguiente_vsync_);
        muestra_vsync(siguiente_vsync_);
        siguiente_vsync_ += periodo_vsync_;
    }
    duerme_hasta(despierta_ns);
}

// A vsync that shows what the last showed draws nothing.
void ventana_sdl::muestra_vsync(int64_t vsync_ns) {
    const int64_t disponible = recientes_.mas_nuevo().imagen.refresco;
    if (disponible < 0) return;
    imagen_vsync d = ritmo_vsyncs_.decide(vsync_ns, disponible);
    estadisticas_.anota_vsync(vsync_ns, d);
    if (d.primero < 0) d.primero = d.segundo = disponible;
    if (!visible()) return;
    const refresco_propio& primero = recientes_.cercano(d.primero);
    const refresco_propio& segundo = recientes_.cercano(d.segundo);
    uint32_t peso = se_mezclan(primero, segundo) ? uint32_t(std::lround(d.peso * 256)) : 0;
    const refresco_propio& base = peso == 256 ? segundo : primero;
    if (peso == 256) peso = 0;
    if (!redibuja_ && base.contenido == mostrado_[0] &&
        (peso == 0 || segundo.contenido == mostrado_[1]) && peso == peso_mostrado_)
        return void(++mostrados_);
    mostrado_[0] = base.contenido, mostrado_[1] = segundo.contenido, peso_mostrado_ = peso;
    dibuja_cpu(base.imagen, peso ? &segundo.imagen : nullptr, peso);
}

std::string ventana_sdl::figuras_presentacion() {
    resumen_presentacion r = gpu_ ? gpu_->resume_total() : estadisticas_.resume_total();
    if (r.segundos <= 0) return "";
    return std::string(gpu_ ? "on the GPU, " : "on the CPU, ") + formatea(r);
}

}  // namespace pc
