// The queue's controller: proportional and integral on the smoothed level, the ratio slewed,
// the integral held while the ratio lags what it asks.
#include "pc/presentacion/cola_sonido.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {

constexpr double suavizado_s = 0.2;      // the level's smoothing time
constexpr double proporcional = 0.02;    // ratio per whole target of error
constexpr double integral_s = 4;         // the integral's time
constexpr double deriva_maxima = 0.002;  // the most the ratio moves in a second
constexpr int64_t maximo_objetivos = 2;  // the longest queue, in targets
constexpr double holgura = 0.001;        // how far the ratio may lag before the integral waits

}  // namespace

void control_cola::entrega(const int16_t* muestras, size_t n, int64_t en_cola,
                           std::vector<int16_t>& salida) {
    if (en_cola <= 0) {
        // Starting, or run dry: a cushion of silence to the target first.
        if (en_marcha_) ++vacios_;
        en_marcha_ = true;
        salida.insert(salida.end(), size_t(objetivo_), 0);
        en_cola = objetivo_;
        nivel_ = double(objetivo_);
    }
    const double dt = double(n) / double(muestras_segundo);  // the machine's time they take
    // Far ahead (a device too slow for the ratio, or the machine catching up after a stall that
    // ran the queue dry): the oldest samples are left out until it is back at its target.
    recorta_ = recorta_ || en_cola > maximo_objetivos * objetivo_;
    if (recorta_) {
        const size_t fuera = std::min(n, size_t(std::max<int64_t>(0, en_cola - objetivo_)));
        descartadas_ += int64_t(fuera);
        muestras += fuera, n -= fuera;
        recorta_ = n == 0;
        if (recorta_) return;
    }
    nivel_ += (double(en_cola) - nivel_) * std::min(1.0, dt / suavizado_s);
    const double error = (double(objetivo_) - nivel_) / double(objetivo_);
    const double integral =
        std::clamp(integral_ + error * proporcional * dt / integral_s, -limite, limite);
    const double pedida = 1 + proporcional * error + integral;
    al_limite_ = std::fabs(pedida - 1) >= limite;
    const double deseada = std::clamp(pedida, 1 - limite, 1 + limite);
    const double paso = deriva_maxima * dt;
    razon_ = std::clamp(deseada, razon_ - paso, razon_ + paso);
    // While the ratio lags what is asked (at its limit, or slewing), the integral does not
    // grow further that way: it would carry the queue past its target once the ratio caught up.
    if (std::fabs(pedida - razon_) <= holgura || (pedida - razon_) * (integral - integral_) < 0)
        integral_ = integral;
    remuestreo_.convierte(muestras, n, razon_, salida);
}

// The ratio is kept: the two clocks differ as they did.
void control_cola::reinicia() {
    en_marcha_ = recorta_ = false;
    remuestreo_.reinicia();
}

}  // namespace pc
