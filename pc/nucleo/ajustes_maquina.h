// The settings of one machine: its memory and drivers, when a run of it stops, and how it
// reports. The host's configuration carries them among its own.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct ajustes_maquina {
    bool raton = true;               // a mouse driver is installed
    int64_t max_refrescos = -1;      // stop after this many refreshes; -1: never
    bool anota_altavoz = false;      // keep the accesses to the speaker's ports
    uint32_t convencional_kb = 560;  // far heap: what DOS usually leaves free
    uint32_t xms_kb = 16384;
    uint32_t xms_handles = 32;
    bool xms = true;
    std::string titulo = "brol";  // the program's name, in messages
    bool eco = true;              // printed text also goes to standard output, as UTF-8
};

}  // namespace pc
