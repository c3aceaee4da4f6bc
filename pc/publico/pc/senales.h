// The process's signals. SIGINT and SIGTERM end the run at the next refresh, as if it stopped
// there, so that every output is finished; a second one removes the temporary files of the
// outputs under way and exits at once.
#pragma once

#include <csignal>

namespace pc {

void instala_senales();
// The signal received, or 0.
int senal_recibida();

// While one lives, the signals above wait in this thread: a handler that runs in another
// thread never finds this one halfway through a change it must read.
class bloqueo_senales {
  public:
    bloqueo_senales();
    ~bloqueo_senales();
    bloqueo_senales(const bloqueo_senales&) = delete;
    bloqueo_senales& operator=(const bloqueo_senales&) = delete;

  private:
    sigset_t antes_;
};

}  // namespace pc
