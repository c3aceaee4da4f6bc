// Dynamic rate control of the sound on its way to the device: the machine's 48 kHz samples
// resampled by at most half a percent, more when the device's queue is short and less when
// it is long, so that the queue holds at its target (about 20 ms in the window) whichever
// clock, the host's or the sound card's, runs the faster. The ratio follows the queue's level
// smoothed over a fifth of a second and moves by a fifth of a percent a second at most: the
// pitch bends, inaudibly, and never steps. A WAV takes the machine's samples, not these.
//
// A device further off than half a percent cannot be held: the ratio stays at its limit,
// which al_limite() reports, and a queue that runs dry is counted as an underrun and given
// the target's worth of silence to start again from; one that grows past twice the target
// (a slow device, or the machine's samples owed after a stall that ran it dry, on top of that
// silence) has the oldest of the machine's next samples left out, counted, down to the target:
// the sound stays with the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/presentacion/remuestreo.h"

namespace pc {

class control_cola {
  public:
    static constexpr double limite = 0.005;  // the most the ratio leaves 1 by
    static constexpr int64_t muestras_segundo = 48000;

    explicit control_cola(int64_t objetivo_muestras) : objetivo_(objetivo_muestras) {}

    // The machine's next `n` samples, with `en_cola` samples queued that the device has not
    // yet taken (SDL's queued size, in samples): appends to `salida` what to queue next.
    void entrega(const int16_t* muestras, size_t n, int64_t en_cola, std::vector<int16_t>& salida);
    // After a pause, mute or fast forward, when the caller emptied the device's queue: starts
    // again from the target, not counted as an underrun, at the ratio reached.
    void reinicia();

    int64_t objetivo() const { return objetivo_; }
    double razon() const { return razon_; }               // output samples per input sample
    double cola_suavizada() const { return nivel_; }      // the queue's smoothed level, samples
    bool al_limite() const { return al_limite_; }         // the queue asks for more than the limit
    int64_t vacios() const { return vacios_; }            // the queue found empty, once started
    int64_t descartadas() const { return descartadas_; }  // the machine's samples left out

  private:
    int64_t objetivo_;
    remuestreador remuestreo_;
    bool en_marcha_ = false;
    double nivel_ = 0, integral_ = 0, razon_ = 1;
    bool al_limite_ = false, recorta_ = false;
    int64_t vacios_ = 0, descartadas_ = 0;
};

}  // namespace pc
