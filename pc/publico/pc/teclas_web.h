// The PC's keys by the browser's names, for the web page's table: KeyboardEvent.code, the
// key's place whatever the layout, with the scan code it sends.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct tecla_web {
    const char* codigo;  // KeyboardEvent.code, "KeyA"
    uint16_t escaneo;    // scan code set 1, 0x100 marking the keys that send 0xE0 first
};

// In the order of the PC's table of keys.
std::vector<tecla_web> teclas_web();

}  // namespace pc
