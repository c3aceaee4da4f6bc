// The process's signals. SIGINT, SIGTERM and SIGHUP end the run at the next refresh, as if it
// stopped there, so that every output is finished; a second one, or one before
// senales_en_marcha, removes the temporary files of the outputs under way and exits at once.
// SIGPIPE and SIGXFSZ are ignored: the write fails instead.
#pragma once

#include <csignal>

namespace pc {

void instala_senales();
// The program is about to run: from now on the first signal is read at the next refresh.
void senales_en_marcha();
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
