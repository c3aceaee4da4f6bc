// The settings of one machine, as the host options give them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "pc/guion.h"

namespace pc {

struct configuracion {
    bool sin_ventana = false;
    std::string datos;              // directory to run in; empty: stay where we are
    guion_teclas guion;             // the key script, read as the run goes
    bool raton = true;              // a mouse driver is installed
    int64_t max_refrescos = -1;     // stop after this many refreshes; -1: never
    std::string captura;            // directory for captured refreshes; empty: none
    std::string grabacion;          // an animated GIF of the refreshes; empty: none
    std::string wav;                // the speaker's sound as a WAV file; empty: none
    bool registra_altavoz = false;  // keep the accesses to the speaker's ports
    int64_t captura_desde = 0;
    int64_t captura_hasta = std::numeric_limits<int64_t>::max();
    uint32_t convencional_kb = 560;  // far heap: what DOS usually leaves free
    uint32_t xms_kb = 16384;
    uint32_t xms_handles = 32;
    bool xms = true;
    int escala = 3;
    bool pantalla_completa = false;
    bool escalado_entero = false;
    bool estadisticas = false;
    std::string titulo = "brol";
    bool eco = true;  // printed text also goes to standard output, as UTF-8
};

// Largest far heap: conventional memory ends at A000:0000, and below the heap lie the vector
// table, the BIOS data area, DOS and the program's code and data segment.
constexpr uint32_t max_convencional_kb = 560;

}  // namespace pc
