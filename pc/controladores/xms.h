// The XMS driver: found through INT 2Fh, entered by a far call; its blocks live outside
// conventional memory.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pc/nucleo/dispositivo.h"

namespace pc {

struct estado_xms : dispositivo {
    bool presente = false;
    uint32_t total_kb = 0;
    uint32_t handles = 0;
    std::map<uint16_t, std::vector<uint8_t>> bloques;  // by handle, outside the address space
};

extern estado_xms* xms_actual;
inline estado_xms& xms() { return *xms_actual; }

// Installs the driver (or not, as the settings say) and takes INT 2Fh.
void instala_xms();

}  // namespace pc
