// The figures --stats shows of the presentation, gathered from the pacer's decisions and the
// sound's rate control: over a stretch (a second, say), the display's rate, the refreshes
// shown, left out and blended a second, the time from a refresh's end to the vsync that
// shows it (99th percentile and worst), the sound queued and its underruns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/presentacion/ritmo.h"

namespace pc {

struct resumen_presentacion {
    double segundos = 0;     // the stretch's length, from its first vsync to its last
    double hz_pantalla = 0;  // vsyncs a second
    double mostrados = 0, omitidos = 0, mezclados = 0;  // refreshes a second; vsyncs that mix
    double retraso_p99_ms = 0, retraso_maximo_ms = 0;
    bool con_sonido = false;  // whether the sound's queue was looked at
    double cola_ms = 0, cola_minima_ms = 0, cola_maxima_ms = 0;
    int64_t vacios = 0;  // underruns in the stretch
};

class estadisticas_presentacion {
  public:
    // What the vsync at host time `vsync_ns` showed.
    void anota_vsync(int64_t vsync_ns, const imagen_vsync& d);
    // The device's queue, in samples at 48 kHz, and the underruns counted so far.
    void anota_sonido(int64_t cola_muestras, int64_t vacios);
    // The figures since the last summary; the next stretch starts from here.
    resumen_presentacion resume();

  private:
    static constexpr double ms_casilla = 0.1;  // the delays' histogram, by tenths of a ms
    int64_t inicio_ns_ = -1, ultimo_ns_ = -1, intervalos_ = 0;
    int64_t mas_nuevo_ = -1;  // the newest refresh shown, over all stretches
    int64_t mostrados_ = 0, omitidos_ = 0, mezclados_ = 0;
    std::array<uint32_t, 1000> retrasos_{};  // the last one: that and more
    int64_t con_retraso_ = 0;
    double retraso_maximo_ms_ = 0;
    int64_t muestras_cola_ = 0, suma_cola_ = 0, cola_minima_ = 0, cola_maxima_ = 0;
    int64_t vacios_inicio_ = -1, vacios_ = 0;
};

// The same figures over two stretches at once: each second (F11, --stats' line a second) and
// the whole run (--stats at the end).
class cifras_presentacion {
  public:
    void anota_vsync(int64_t vsync_ns, const imagen_vsync& d) {
        segundo_.anota_vsync(vsync_ns, d);
        total_.anota_vsync(vsync_ns, d);
    }
    void anota_sonido(int64_t cola_muestras, int64_t vacios) {
        segundo_.anota_sonido(cola_muestras, vacios);
        total_.anota_sonido(cola_muestras, vacios);
    }
    resumen_presentacion resume_segundo() { return segundo_.resume(); }
    resumen_presentacion resume_total() { return total_.resume(); }

  private:
    estadisticas_presentacion segundo_, total_;
};

// One line of them, for stderr or the page's status line.
std::string formatea(const resumen_presentacion& r);

}  // namespace pc
