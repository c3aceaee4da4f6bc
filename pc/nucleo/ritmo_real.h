// The pacing of a backend that keeps the machine in step with real time: how long to wait
// before a moment of the machine's clock is due on the host's. Each backend sleeps its own
// way; this holds the arithmetic they share.
#pragma once

#include <cstdint>

namespace pc {

class ritmo_real {
  public:
    // Nanoseconds to wait, from host time `ahora_ns`, until virtual time `virtual_ns` is due;
    // 0 when it is late. On the first call, after `reinicia`, and when the host fell more than
    // 250 ms behind, real time starts again from where the machine is.
    int64_t espera(int64_t virtual_ns, int64_t ahora_ns);
    // After a pause or fast forward.
    void reinicia() { en_marcha_ = false; }
    // The host time at which virtual time 0 would have been, as the last espera set it.
    int64_t origen() const { return origen_; }

  private:
    bool en_marcha_ = false;
    int64_t origen_ = 0;  // host time at which virtual time 0 would have been
};

}  // namespace pc
