// The host's steady clock in nanoseconds, as the pacers take it, and a sleep to a time on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace pc {

inline int64_t ahora_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void duerme_hasta(int64_t ns) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

}  // namespace pc
