// The XMS driver: found through INT 2Fh, entered by a far call; its blocks live outside
// conventional memory.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pc/nucleo/dispositivo.h"

namespace pc {

// Installs the driver (or not, as the settings say) and takes INT 2Fh.
struct estado_xms final : dispositivo {
    estado_xms();
    const char* nombre() const override { return "the XMS driver"; }

    bool presente = false;
    uint32_t total_kb = 0;
    uint32_t handles = 0;
    std::map<uint16_t, std::vector<uint8_t>> bloques;  // by handle, outside the address space
};

estado_xms& xms();

}  // namespace pc
