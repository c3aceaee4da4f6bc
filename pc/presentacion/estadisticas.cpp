// The presentation's figures: counts over the stretch, delays in a histogram (a fixed size,
// however long the stretch), each refresh shown counted once however many vsyncs show it.
#include "pc/presentacion/estadisticas.h"

#include <algorithm>
#include <cstdio>

namespace pc {

void estadisticas_presentacion::anota_vsync(int64_t vsync_ns, const imagen_vsync& d) {
    if (ultimo_ns_ >= 0) ++intervalos_;
    if (inicio_ns_ < 0) inicio_ns_ = vsync_ns;
    ultimo_ns_ = vsync_ns;
    if (d.primero < 0) return;
    for (int64_t k : {d.primero, d.peso > 0 ? d.segundo : d.primero}) {
        if (k <= mas_nuevo_) continue;
        if (mas_nuevo_ >= 0) omitidos_ += k - mas_nuevo_ - 1;
        ++mostrados_;
        mas_nuevo_ = k;
    }
    if (d.peso > 0) ++mezclados_;
    // Held over a pause, a picture's end moves on with the machine's time: no delay of its.
    const double ms = std::max(0.0, d.retraso_ns / 1e6);
    const size_t casilla = std::min(retrasos_.size() - 1, size_t(ms / ms_casilla));
    ++retrasos_[casilla];
    ++con_retraso_;
    retraso_maximo_ms_ = std::max(retraso_maximo_ms_, ms);
}

void estadisticas_presentacion::anota_sonido(int64_t cola_muestras, int64_t vacios) {
    if (vacios_inicio_ < 0) vacios_inicio_ = vacios;
    vacios_ = vacios;
    cola_minima_ = muestras_cola_ ? std::min(cola_minima_, cola_muestras) : cola_muestras;
    cola_maxima_ = muestras_cola_ ? std::max(cola_maxima_, cola_muestras) : cola_muestras;
    suma_cola_ += cola_muestras;
    ++muestras_cola_;
}

resumen_presentacion estadisticas_presentacion::resume() {
    resumen_presentacion r;
    r.segundos = inicio_ns_ < 0 ? 0 : double(ultimo_ns_ - inicio_ns_) / 1e9;
    if (r.segundos > 0) {
        r.hz_pantalla = double(intervalos_) / r.segundos;
        r.mostrados = double(mostrados_) / r.segundos;
        r.omitidos = double(omitidos_) / r.segundos;
        r.mezclados = double(mezclados_) / r.segundos;
    }
    // The 99th percentile: the top of the tenth of a millisecond that holds it.
    int64_t cuenta = 0;
    for (size_t i = 0; i < retrasos_.size() && con_retraso_ > 0; ++i) {
        cuenta += retrasos_[i];
        if (100 * cuenta >= 99 * con_retraso_) {
            r.retraso_p99_ms = std::min(retraso_maximo_ms_, double(i + 1) * ms_casilla);
            break;
        }
    }
    r.retraso_maximo_ms = retraso_maximo_ms_;
    r.con_sonido = muestras_cola_ > 0;
    if (r.con_sonido) {
        r.cola_ms = double(suma_cola_) / double(muestras_cola_) / 48;
        r.cola_minima_ms = double(cola_minima_) / 48;
        r.cola_maxima_ms = double(cola_maxima_) / 48;
        r.vacios = vacios_ - vacios_inicio_;
    }
    // The next stretch starts at this one's last vsync, with the refreshes shown so far.
    inicio_ns_ = ultimo_ns_;
    intervalos_ = mostrados_ = omitidos_ = mezclados_ = 0;
    retrasos_.fill(0);
    con_retraso_ = 0;
    retraso_maximo_ms_ = 0;
    muestras_cola_ = suma_cola_ = 0;
    vacios_inicio_ = r.con_sonido ? vacios_ : vacios_inicio_;
    return r;
}

std::string formatea(const resumen_presentacion& r) {
    char linea[320];
    int n = std::snprintf(linea, sizeof linea,
                          "display %.2f Hz; a second %.1f refreshes shown, %.1f left out, %.1f "
                          "blended; refresh end to vsync 99%% %.1f ms, worst %.1f ms",
                          r.hz_pantalla, r.mostrados, r.omitidos, r.mezclados, r.retraso_p99_ms,
                          r.retraso_maximo_ms);
    if (r.con_sonido && n > 0 && size_t(n) < sizeof linea) {
        std::snprintf(linea + n, sizeof linea - size_t(n),
                      "; sound %.1f ms queued (%.1f to %.1f), %lld underruns", r.cola_ms,
                      r.cola_minima_ms, r.cola_maxima_ms, static_cast<long long>(r.vacios));
    }
    return linea;
}

}  // namespace pc
