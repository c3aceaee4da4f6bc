// The process's signals: the first asks the run to end, the second removes the temporaries
// and exits.
#include "pc/senales.h"

#include <pthread.h>
#include <unistd.h>

#include "pc/salidas/temporales.h"

namespace pc {

namespace {

constexpr int senales[] = {SIGINT, SIGTERM};

volatile sig_atomic_t senal = 0;

void al_recibir(int numero) {
    if (senal) {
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
}

int senal_recibida() { return senal; }

bloqueo_senales::bloqueo_senales() {
    sigset_t s = conjunto();
    pthread_sigmask(SIG_BLOCK, &s, &antes_);
}

bloqueo_senales::~bloqueo_senales() { pthread_sigmask(SIG_SETMASK, &antes_, nullptr); }

}  // namespace pc
