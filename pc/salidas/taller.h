// A few threads that take jobs off the machine's thread, for the outputs whose encoding costs
// more than a refresh of a fast headless run. At most `maximo` jobs wait: beyond that the one
// who hands work in waits too, so memory stays bounded. Jobs start in the order handed in;
// with one thread they also end in that order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pc {

class taller {
  public:
    taller(unsigned hilos, size_t maximo);
    ~taller();  // finishes every job handed in
    taller(const taller&) = delete;
    taller& operator=(const taller&) = delete;

    void encarga(std::function<void()> trabajo);
    void espera();  // until every job handed in has ended

    // The threads a pool of this machine should have: one less than its cores, from 1 to 16.
    static unsigned hilos_utiles();

  private:
    void trabaja();

    std::mutex cerrojo_;
    std::condition_variable hay_trabajo_, hay_sitio_, terminado_;
    std::deque<std::function<void()>> cola_;
    size_t maximo_, en_curso_ = 0;
    bool cerrando_ = false;
    std::vector<std::thread> hilos_;
};

}  // namespace pc
