// The GPU's presentation thread: the refreshes handed over, the pacer's choice at each vsync,
// the drawing and the swap, and the wait where the swap does not wait.
#include "pc/ventana/hilo_gpu.h"

#include "pc/ventana/escritorio.h"
#include "pc/ventana/reloj.h"

namespace pc {

hilo_gpu::hilo_gpu(SDL_Window* ventana, std::unique_ptr<presentador_gpu> p, modo_ritmo modo,
                   const ajustes_presentacion& ajustes)
    : ventana_(ventana),
      presentador_(std::move(p)),
      vsync_(presentador_->con_vsync()),
      ritmo_(modo),
      ajustes_(ajustes) {
    SDL_GL_MakeCurrent(ventana_, nullptr);
    hilo_ = std::thread([this] { bucle(); });
}

hilo_gpu::~hilo_gpu() {
    {
        std::lock_guard l(m_);
        parar_ = true;
    }
    hilo_.join();
}

void hilo_gpu::entrega(const cuadro& c) {
    std::lock_guard l(m_);
    refrescos_.entrega(c);
}

void hilo_gpu::sigue_maquina(int64_t refresco, int64_t fin_ns) {
    std::lock_guard l(m_);
    ancla_nueva_ = true;
    ancla_refresco_ = refresco, ancla_ns_ = fin_ns;
}

void hilo_gpu::pon_rapido(bool rapido) {
    std::lock_guard l(m_);
    rapido_ = rapido;
}

void hilo_gpu::pon_capa(int cual, const capa& c, uint32_t fondo, uint32_t letra) {
    std::lock_guard l(m_);
    capas_[cual] = {c, fondo, letra, true};
}

void hilo_gpu::redibuja() {
    std::lock_guard l(m_);
    redibuja_ = true;
}

int64_t hilo_gpu::mostrados() const {
    std::lock_guard l(m_);
    return mostrados_;
}

resumen_presentacion hilo_gpu::resume_segundo() {
    std::lock_guard l(m_);
    return estadisticas_.resume_segundo();
}

resumen_presentacion hilo_gpu::resume_total() {
    std::lock_guard l(m_);
    return estadisticas_.resume_total();
}

void hilo_gpu::anota_sonido(int64_t cola_muestras, int64_t vacios) {
    std::lock_guard l(m_);
    estadisticas_.anota_sonido(cola_muestras, vacios);
}

// Each drawing is for the next vsync, `siguiente`: a period after the swap that waited for
// the last; or, where the thread waits itself on the display mode's lattice, drawn at it, so
// that it shows the refreshes finished by then.
void hilo_gpu::bucle() {
    const int64_t periodo = periodo_pantalla_ns(ventana_);
    int64_t siguiente = ahora_ns() + periodo;
    for (;;) {
        if (!vsync_) duerme_hasta(siguiente);
        int ancho = 0, alto = 0;
        SDL_GL_GetDrawableSize(ventana_, &ancho, &alto);
        bool oculta = SDL_GetWindowFlags(ventana_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
        bool dibuja = false;
        {
            std::lock_guard l(m_);
            if (parar_) break;
            dibuja = prepara(siguiente, ancho, alto) && !oculta;
        }
        if (dibuja) {
            presentador_->dibuja(ancho, alto, ajustes_);
            std::lock_guard l(m_);
            ++mostrados_;
        }
        // With no swap, or one that came back at once (a hidden window), the thread waits
        // for the vsync itself.
        bool espera = !vsync_ || !dibuja || ahora_ns() < siguiente - periodo / 2;
        if (vsync_ && espera) duerme_hasta(siguiente);
        int64_t t = ahora_ns();
        siguiente = espera && t < siguiente + periodo ? siguiente + periodo : t + periodo;
    }
    SDL_GL_MakeCurrent(ventana_, nullptr);
}

bool hilo_gpu::prepara(int64_t vsync_ns, int ancho, int alto) {
    int64_t disponible = refrescos_.mas_nuevo().imagen.refresco;
    if (disponible < 0) return false;
    if (ancla_nueva_) ritmo_.sigue_maquina(ancla_refresco_, ancla_ns_);
    anclado_ = anclado_ || ancla_nueva_;
    ancla_nueva_ = false;
    imagen_vsync d;
    if (rapido_ || !anclado_) {
        d.primero = d.segundo = disponible;
    } else {
        d = ritmo_.decide(vsync_ns, disponible);
        estadisticas_.anota_vsync(vsync_ns, d);
        if (d.primero < 0) d.primero = d.segundo = disponible;
    }
    bool cambia = redibuja_ || ancho != ancho_ || alto != alto_;
    for (int i = 0; i < 2; ++i) {
        capa_pedida& c = capas_[i];
        if (!c.nueva) continue;
        presentador_->pon_capa(i, c.c, c.fondo, c.letra);
        c.nueva = false, cambia = true;
    }
    const refresco_propio& primero = refrescos_.cercano(d.primero);
    const refresco_propio& segundo = refrescos_.cercano(d.segundo);
    float mezcla = se_mezclan(primero, segundo) ? float(d.peso) : 0;
    cambia = sube(0, primero) || cambia;
    if (mezcla > 0) cambia = sube(1, segundo) || cambia;
    cambia = cambia || mezcla != mezcla_;
    mezcla_ = mezcla;
    ajustes_.mezcla = mezcla;
    redibuja_ = false;
    ancho_ = ancho, alto_ = alto;
    return cambia;
}

bool hilo_gpu::sube(int cual, const refresco_propio& r) {
    if (r.contenido == subidos_[cual]) return false;
    cuadro c = r.imagen.vista();
    if (cual == 0)
        presentador_->sube(c);
    else
        presentador_->sube_siguiente(c);
    subidos_[cual] = r.contenido;
    return true;
}

}  // namespace pc
