// A sound device that plays nothing with a right clock: its thread takes a period
// (periodo_muestras) from the queue at each period's time, counted from the host's steady clock
// since it started, as a sound card takes them at its own rate whenever its driver wakes.
// Woken late, it takes every period that has come due.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/ventana/salida_audio.h"

namespace pc {

namespace {

constexpr std::chrono::nanoseconds periodo{periodo_muestras * 1'000'000'000 / 48000};

class sonido_nulo final : public salida_audio {
  public:
    sonido_nulo() : hilo_([this] { toca(); }) {}

    ~sonido_nulo() override {
        {
            std::lock_guard<std::mutex> l(cerrojo_);
            fin_ = true;
        }
        aviso_.notify_all();
        hilo_.join();
    }

    int64_t en_cola() const override {
        std::lock_guard<std::mutex> l(cerrojo_);
        return en_cola_;
    }

    void encola(const int16_t*, size_t n) override {
        std::lock_guard<std::mutex> l(cerrojo_);
        en_cola_ += int64_t(n);
    }

    void vacia() override {
        std::lock_guard<std::mutex> l(cerrojo_);
        en_cola_ = 0;
    }

    void pausa(bool pausada) override {
        {
            std::lock_guard<std::mutex> l(cerrojo_);
            pausada_ = pausada;
        }
        aviso_.notify_all();
    }

  private:
    using reloj = std::chrono::steady_clock;

    void toca() {
        std::unique_lock<std::mutex> l(cerrojo_);
        while (!fin_) {
            if (pausada_) {
                aviso_.wait(l, [this] { return fin_ || !pausada_; });
                inicio_ = reloj::now(), periodos_ = 0;  // the clock starts again from here
                continue;
            }
            if (aviso_.wait_until(l, inicio_ + (periodos_ + 1) * periodo,
                                  [this] { return fin_ || pausada_; }))
                continue;
            while (inicio_ + (periodos_ + 1) * periodo <= reloj::now()) {
                ++periodos_;
                en_cola_ = std::max<int64_t>(0, en_cola_ - periodo_muestras);
            }
        }
    }

    mutable std::mutex cerrojo_;
    std::condition_variable aviso_;
    int64_t en_cola_ = 0;
    bool pausada_ = false, fin_ = false;
    reloj::time_point inicio_ = reloj::now();
    int64_t periodos_ = 0;
    std::thread hilo_;  // last: it starts once the rest is made
};

}  // namespace

std::unique_ptr<salida_audio> abre_sonido_nulo() { return std::make_unique<sonido_nulo>(); }

}  // namespace pc
