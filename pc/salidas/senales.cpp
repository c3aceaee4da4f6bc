// The process's signals: the first asks the run to end, the second (or one before the program
// runs) removes the temporaries and exits.
#include "pc/senales.h"

#include <pthread.h>
#include <unistd.h>

#include "pc/salidas/temporales.h"

namespace pc {

namespace {

constexpr int senales[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t senal = 0;
// Until the program runs, nothing reads `senal`: a signal then ends the process at once.
volatile sig_atomic_t en_marcha = 0;

void al_recibir(int numero) {
    if (senal || !en_marcha) {
        borra_temporales();
        _exit(128 + numero);
    }
    senal = numero;
}

sigset_t conjunto() {
    sigset_t s;
    sigemptyset(&s);
    for (int n : senales) sigaddset(&s, n);
    return s;
}

}  // namespace

void instala_senales() {
    struct sigaction a {};
    a.sa_handler = al_recibir;
    a.sa_mask = conjunto();
    for (int n : senales) sigaction(n, &a, nullptr);
    // A closed pipe and a file size limit make the write fail, with EPIPE and EFBIG, and
    // that is reported as any failed write is.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

void senales_en_marcha() { en_marcha = 1; }

int senal_recibida() { return senal; }

bloqueo_senales::bloqueo_senales() {
    sigset_t s = conjunto();
    pthread_sigmask(SIG_BLOCK, &s, &antes_);
}

bloqueo_senales::~bloqueo_senales() { pthread_sigmask(SIG_SETMASK, &antes_, nullptr); }

}  // namespace pc
