// The window's presentation on the GPU, on a thread of its own that owns the OpenGL context:
// at each of the display's vsyncs it asks the pacer what to show of the last refreshes the
// machine handed over, draws it and swaps. The machine keeps its own 70.086 Hz; the display
// keeps its rate. Where the swap does not wait for a vsync (a display with none, as Xvfb),
// the thread waits the display mode's period itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "pc/nucleo/cuadro_propio.h"
#include "pc/presentacion/estadisticas.h"
#include "pc/presentacion/ritmo.h"
#include "pc/ventana/gpu.h"
#include "pc/ventana/recientes.h"

namespace pc {

class hilo_gpu {
  public:
    // Takes the presenter, whose context is released here and made current on the thread.
    hilo_gpu(SDL_Window* ventana, std::unique_ptr<presentador_gpu> p, modo_ritmo modo,
             const ajustes_presentacion& ajustes);
    ~hilo_gpu();
    hilo_gpu(const hilo_gpu&) = delete;
    hilo_gpu& operator=(const hilo_gpu&) = delete;

    // From the machine's thread: a finished refresh (its pixels copied only when they may
    // have changed).
    void entrega(const cuadro& c);
    // Refresh `refresco` ends at host time `fin_ns` on the machine's real-time pacing, which
    // starts again there (the first time, after a pause or fast forward).
    void sigue_maquina(int64_t refresco, int64_t fin_ns);
    // Fast forward: each vsync shows the newest refresh, unpaced.
    void pon_rapido(bool rapido);
    // The host's layers over the picture (an empty one takes it off), in colours 0xRRGGBB.
    void pon_capa(int cual, const capa& c, uint32_t fondo, uint32_t letra);
    // The window was uncovered or resized: it is drawn again at the next vsync.
    void redibuja();

    int64_t mostrados() const;
    // The pacing's figures, and the sound's that the machine's thread gives it: each second
    // (F11, --stats' lines) and over the run (--stats at the end).
    resumen_presentacion resume_segundo();
    resumen_presentacion resume_total();
    void anota_sonido(int64_t cola_muestras, int64_t vacios);

  private:
    struct capa_pedida {
        capa c;
        uint32_t fondo = 0, letra = 0;
        bool nueva = false;
    };

    void bucle();
    // One vsync's drawing, under the lock; false when nothing changed since the last.
    bool prepara(int64_t vsync_ns, int ancho, int alto);
    // Uploads it as the picture `cual` unless it is there: whether it was.
    bool sube(int cual, const refresco_propio& r);

    SDL_Window* ventana_;
    std::unique_ptr<presentador_gpu> presentador_;
    bool vsync_;
    ritmo ritmo_;
    ajustes_presentacion ajustes_;

    mutable std::mutex m_;
    refrescos_recientes refrescos_;
    bool ancla_nueva_ = false;
    int64_t ancla_refresco_ = 0, ancla_ns_ = 0;
    bool anclado_ = false, rapido_ = false, redibuja_ = true, parar_ = false;
    capa_pedida capas_[2];
    int64_t mostrados_ = 0;
    cifras_presentacion estadisticas_;

    // The thread's own: what each texture holds, and what was drawn last.
    uint64_t subidos_[2] = {0, 0};
    float mezcla_ = -1;
    int ancho_ = 0, alto_ = 0;
    std::thread hilo_;
};

}  // namespace pc
