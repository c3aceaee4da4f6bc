// The list of temporaries that a second signal removes: a list linked through nodes made
// outside the handler, and a lock that is a bare atomic flag, so that the handler takes it
// without calling anything that is not safe there. Whoever holds it keeps the signals waiting,
// so the handler never spins on a lock its own thread holds; and the threads that make or
// remove temporaries wait for one another on a mutex first, so that only one of them at a time
// contends with the handler for the flag.
#include "pc/salidas/temporales.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "pc/senales.h"

namespace pc {

namespace {

struct nodo {
    std::string nombre;
    nodo* siguiente = nullptr;
};

std::mutex turno;                             // among the threads
std::atomic_flag cerrojo = ATOMIC_FLAG_INIT;  // with the handler
nodo* primero = nullptr;

void toma() {
    while (cerrojo.test_and_set(std::memory_order_acquire)) {
    }
}

void suelta() { cerrojo.clear(std::memory_order_release); }

}  // namespace

int crea_temporal(std::string& patron) {
    auto* n = new nodo{patron};
    std::lock_guard<std::mutex> t(turno);
    bloqueo_senales b;
    toma();
    int fd = mkstemp(n->nombre.data());
    int numero = errno;
    if (fd >= 0) {
        n->siguiente = primero;
        primero = n;
        patron = n->nombre;
    }
    suelta();
    if (fd < 0) {
        delete n;
        errno = numero;
    }
    return fd;
}

void olvida_temporal(const std::string& nombre) {
    nodo* quitado = nullptr;
    {
        std::lock_guard<std::mutex> t(turno);
        bloqueo_senales b;
        toma();
        for (nodo** p = &primero; *p; p = &(*p)->siguiente)
            if ((*p)->nombre == nombre) {
                quitado = *p;
                *p = quitado->siguiente;
                break;
            }
        suelta();
    }
    delete quitado;
}

// The lock is never given back: whoever would make a temporary next waits for the exit.
void borra_temporales() {
    toma();
    for (nodo* n = primero; n; n = n->siguiente) unlink(n->nombre.c_str());
}

}  // namespace pc
