// The settings of one run, as the host options give them: the machine's own, and the host's.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "pc/entradas/guion.h"
#include "pc/entradas/teclas.h"
#include "pc/nucleo/ajustes_maquina.h"

namespace pc {

// A gamepad's inputs as the settings name them: SDL's game controller buttons, in its order
// and with its names, then the left stick's four directions.
constexpr const char* botones_mando[] = {"a",
                                         "b",
                                         "x",
                                         "y",
                                         "back",
                                         "guide",
                                         "start",
                                         "leftstick",
                                         "rightstick",
                                         "leftshoulder",
                                         "rightshoulder",
                                         "dpup",
                                         "dpdown",
                                         "dpleft",
                                         "dpright",
                                         "stickup",
                                         "stickdown",
                                         "stickleft",
                                         "stickright"};
constexpr size_t n_botones_mando = std::size(botones_mando);
constexpr size_t primer_boton_palanca = 15;  // "stickup"
using mapa_mando = std::array<const tecla_pc*, n_botones_mando>;
// The D-pad and the stick give the arrows, A Space, B and Start Enter, Back Esc.
mapa_mando mando_usual();

constexpr int max_escala = 16;

// Where the window draws: on the GPU where it has one that is not the CPU's own, or forced
// either way.
enum class dibujo { automatico, gpu, cpu };

struct configuracion : ajustes_maquina {
    bool sin_ventana = false;
    std::string datos;      // directory to run in; empty: stay where we are
    guion_teclas guion;     // the key script, read as the run goes
    std::string captura;    // directory for captured refreshes; empty: none
    std::string grabacion;  // an animated GIF of the refreshes; empty: none
    std::string wav;        // the speaker's sound as a WAV file; empty: none
    int64_t captura_desde = 0;
    int64_t captura_hasta = std::numeric_limits<int64_t>::max();
    std::string registro_teclas;  // --record-keys: the keys and mouse that reach the machine
    // The window's settings, which the settings file keeps too.
    int escala = 3;
    bool pantalla_completa = false;
    bool escalado_entero = false;
    int volumen = 100;           // percent of the speaker's level
    bool silencio = false;       // muted from the start
    std::string carpeta_fotos;   // the hotkeys' screenshots and recordings; empty: usual
    bool fotos_4_3 = true;       // those screenshots and GIFs as the window shows them
    bool pantalla_final = true;  // a message left on the text screen keeps the window
    dibujo dibujo_ventana = dibujo::automatico;
    bool ritmo_mezcla = false;         // each vsync mixes the two refreshes around it
    bool aspecto_crt = false;          // the picture as a CRT showed it
    mapa_mando mando = mando_usual();  // each gamepad input's PC key, or null
    // Host keys, by their place, that give another PC key (null: none), in the order given.
    std::vector<std::pair<const tecla_pc*, const tecla_pc*>> mapa_teclas;
    bool estadisticas = false;
};

// Largest far heap: conventional memory ends at A000:0000, and below the heap lie the vector
// table, the BIOS data area, DOS and the program's code and data segment.
constexpr uint32_t max_convencional_kb = 560;

}  // namespace pc
