// The outputs' pool of threads: jobs in order, a bounded queue, and a wait for all.
#include "pc/salidas/taller.h"

#include <algorithm>

namespace pc {

// Both are raised to at least 1: with no room in the queue `encarga` would wait for ever, and with
// no thread no job would run. `hilos_` is declared last, so the lock and the queue exist before a
// thread uses them.
taller::taller(unsigned hilos, size_t maximo) : maximo_(std::max<size_t>(maximo, 1)) {
    for (unsigned i = 0; i < std::max(hilos, 1u); ++i) hilos_.emplace_back([this] { trabaja(); });
}

taller::~taller() {
    {
        // Set under the lock, so a thread between its test and its sleep cannot miss the notice.
        std::lock_guard<std::mutex> l(cerrojo_);
        cerrando_ = true;
    }
    hay_trabajo_.notify_all();
    for (std::thread& h : hilos_) h.join();
}

unsigned taller::hilos_utiles() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may give 0 when unknown: 0 and 1 give 1, 8 gives 7, 32 gives 16.
    return std::clamp(n > 1 ? n - 1 : 1u, 1u, 16u);
}

void taller::encarga(std::function<void()> trabajo) {
    std::unique_lock<std::mutex> l(cerrojo_);
    hay_sitio_.wait(l, [this] { return cola_.size() < maximo_; });
    cola_.push_back(std::move(trabajo));
    hay_trabajo_.notify_one();
}

void taller::espera() {
    std::unique_lock<std::mutex> l(cerrojo_);
    // An empty queue is not enough: the last jobs taken may still be running.
    terminado_.wait(l, [this] { return cola_.empty() && en_curso_ == 0; });
}

void taller::trabaja() {
    for (;;) {
        std::function<void()> trabajo;
        {
            std::unique_lock<std::mutex> l(cerrojo_);
            hay_trabajo_.wait(l, [this] { return cerrando_ || !cola_.empty(); });
            if (cola_.empty()) return;  // closing, and nothing is left
            trabajo = std::move(cola_.front());
            cola_.pop_front();
            ++en_curso_;
        }
        hay_sitio_.notify_one();
        // Run without the lock, so other threads can take and hand in jobs. An exception leaving
        // the job would end the process.
        trabajo();
        {
            std::lock_guard<std::mutex> l(cerrojo_);
            --en_curso_;
        }
        terminado_.notify_all();
    }
}

}  // namespace pc
