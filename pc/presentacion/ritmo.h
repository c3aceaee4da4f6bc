// What each of the display's vsyncs shows of the machine's refreshes, which keep their own
// 70.086 Hz whatever the display does. Driven only by its inputs: the host time at which the
// machine's refreshes end, and the host time of each vsync; the page has the same pacer in
// JavaScript (web/ritmo.js), held to this one decision by decision.
#pragma once

#include <cstdint>

namespace pc {

enum class modo_ritmo {
    exacto,  // the newest finished refresh, those left out spread evenly
    mezcla,  // the two refreshes around the vsync's moment, one refresh late, mixed by phase
};

// What one vsync shows: one refresh, or two mixed.
struct imagen_vsync {
    int64_t primero = -1;   // the refresh shown, or the earlier of the two; -1: none yet
    int64_t segundo = -1;   // the later of the two; the same as primero when one alone
    double peso = 0;        // the later's share of the mix, 0 to under 1
    double retraso_ns = 0;  // from the end of the later refresh to the vsync
};

class ritmo {
  public:
    // A display of variable refresh shows each picture as it is presented: it takes the
    // newest the caller holds, in either mode.
    explicit ritmo(modo_ritmo modo, bool pantalla_variable = false)
        : modo_(modo), variable_(pantalla_variable) {}

    // The machine's timeline: refresh `refresco` ends at host time `fin_ns`, each later one a
    // machine's period after it. Once at the start and again whenever the machine's time is
    // set against the host's afresh (after a pause or fast forward); the display's period
    // learnt so far is kept.
    void sigue_maquina(int64_t refresco, int64_t fin_ns);

    // The vsync at host time `vsync_ns` (as measured, jitter and all), when the newest
    // refresh whose picture the caller holds is `disponible`: what it shows. Never a refresh
    // older than one shown before, nor one newer than `disponible`.
    imagen_vsync decide(int64_t vsync_ns, int64_t disponible);

    // The display's period as learnt from the vsyncs (0 until two are seen).
    double periodo_pantalla_ns() const { return periodo_; }

    // The vsyncs over which the period is learnt before the phase is chosen, and before the
    // pacing is set for good.
    static constexpr int64_t vsyncs_inicio = 16;
    static constexpr int64_t vsyncs_fijado = 128;

  private:
    void filtra(double t);
    int cociente_multiplo(double tolerancia) const;
    void elige_desfase(double tv, bool continua);
    imagen_vsync exacta(double tv, int64_t disponible);
    imagen_vsync mezclada(double tv, int64_t disponible);
    imagen_vsync completa(imagen_vsync r, int64_t vsync_ns);

    modo_ritmo modo_;
    bool variable_;
    // The machine: refresh ancla_ ends at ancla_ns_.
    bool con_maquina_ = false;
    int64_t ancla_ = 0, ancla_ns_ = 0;
    // The display: the first vsync's time, and the smoothed time of the last (relative to
    // it) and period, from a least-squares fit over the vsyncs seen, then a slow tracking.
    int64_t vsyncs_ = 0, base_ns_ = 0;
    double suave_ = 0, periodo_ = 0;
    double pasos_ = 1;     // the display's periods from the last vsync to this one
    int64_t desvios_ = 0;  // outliers in a row
    // The lattice: a vsync at smoothed time t shows the newest refresh ended by t - desfase_;
    // desfase_ slides towards objetivo_ a little at each vsync.
    double desfase_ = 0, objetivo_ = 0;
    int multiplo_ = 0;     // m when each refresh is shown m times, once set; 0 otherwise
    int64_t ultimo_ = -1;  // the newest refresh shown
};

}  // namespace pc
