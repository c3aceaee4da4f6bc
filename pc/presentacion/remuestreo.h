// The sound resampled by a ratio that may change from one call to the next: each input
// sample gives `razon` output samples, read off a cubic (Catmull-Rom) through the input, so
// that a change of ratio bends the pitch without a step or a click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

class remuestreador {
  public:
    // Appends to `salida` the samples that `n` more input samples make at ratio `razon`
    // (output samples per input sample, near 1). The output lags the input by two samples.
    void convierte(const int16_t* entrada, size_t n, double razon, std::vector<int16_t>& salida);
    // Starts afresh, from silence.
    void reinicia();

  private:
    std::vector<float> pendientes_ = {0};  // the input from one before the next output's
    double posicion_ = 1;                  // the next output's place in pendientes_
};

}  // namespace pc
