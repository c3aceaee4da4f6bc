// The list of temporaries that a second signal removes: a list linked through nodes made
// outside the handler, and a lock that is a bare atomic flag, so that the handler takes it
// without calling anything that is not safe there. Whoever holds it keeps the signals waiting,
// so the handler never spins on a lock its own thread holds.
#include "pc/salidas/temporales.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "pc/senales.h"

namespace pc {

namespace {

struct nodo {
    std::string nombre;
    nodo* siguiente = nullptr;
};

std::atomic_flag cerrojo = ATOMIC_FLAG_INIT;
nodo* primero = nullptr;

void toma() {
    while (cerrojo.test_and_set(std::memory_order_acquire)) {
    }
}

void suelta() { cerrojo.clear(std::memory_order_release); }

}  // namespace

int crea_temporal(std::string& patron) {
    auto* n = new nodo{patron};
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
