// The device the window's sound is queued to: SDL's audio device, or, when the environment
// sets BROL_SONIDO_NULO, a device of our own that takes 5 ms of samples at a time on its own
// thread at exactly 48 kHz by the host's clock and plays nothing. SDL's dummy and disk drivers
// keep their time by sleeps, far beyond the half percent the queue's rate control may take;
// this one keeps the time of a sound card whose clock is right, for the queue to be measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pc {

// What a device takes from its queue at once, 5 ms at 48 kHz.
constexpr int64_t periodo_muestras = 240;

class salida_audio {
  public:
    virtual ~salida_audio() = default;
    // The samples queued that the device has not yet taken.
    virtual int64_t en_cola() const = 0;
    // 16-bit mono samples at 48 kHz, after those queued.
    virtual void encola(const int16_t* muestras, size_t n) = 0;
    // Leaves out what is queued.
    virtual void vacia() = 0;
    // Paused, the device takes nothing.
    virtual void pausa(bool pausada) = 0;
};

// The device, playing; null when there is none (said on standard error, after `titulo`).
std::unique_ptr<salida_audio> abre_salida_audio(const std::string& titulo);

// The device of our own, playing.
std::unique_ptr<salida_audio> abre_sonido_nulo();

}  // namespace pc
