// The list of temporaries that a second signal removes: a list linked through nodes made
// outside the handler, and a lock that is a bare atomic flag, so that the handler takes it
// without calling anything that is not safe there. Threads change the list in turns, on a
// mutex, and only the one whose turn it is contends with the handler for the flag. Files are
// made outside the lock, so that the pool's threads make theirs at once; each making is
// counted, and the removal, once it has begun, waits for the makings under way, which list
// their files, and lets no new one start. Whoever makes a file or holds the mutex or the flag
// keeps the signals waiting, so the handler never waits for its own thread.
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
std::atomic<int> haciendo{0};       // files being made and listed
std::atomic<bool> borrando{false};  // the removal has begun

void toma() {
    while (cerrojo.test_and_set(std::memory_order_acquire)) {
    }
}

void suelta() { cerrojo.clear(std::memory_order_release); }

}  // namespace

int crea_temporal(std::string& patron) {
    auto* n = new nodo{patron};
    bloqueo_senales b;
    haciendo.fetch_add(1);
    int fd = -1, numero = EINTR;  // the process is ending
    if (!borrando.load()) {
        fd = mkstemp(n->nombre.data());
        numero = errno;
    }
    if (fd >= 0) {
        std::lock_guard<std::mutex> t(turno);
        toma();
        n->siguiente = primero;
        primero = n;
        suelta();
        patron = n->nombre;
    }
    haciendo.fetch_sub(1);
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
        std::lock_guard<std::mutex> t(turno);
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

// The lock is never given back: whoever would change the list next waits for the exit.
void borra_temporales() {
    borrando.store(true);
    while (haciendo.load() != 0) {
    }
    toma();
    for (nodo* n = primero; n; n = n->siguiente) unlink(n->nombre.c_str());
}

}  // namespace pc
