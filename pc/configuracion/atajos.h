// The window's hotkeys, in one table: the window dispatches on it, and --help, the manual
// page and the README's check are written from it. The host takes these keys; the program
// never sees them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pc {

enum class tecla_atajo { f1, f5, f6, f8, f11, f12, pausa, intro };
enum class accion_atajo {
    foto,
    gif,
    wav,
    pausa,
    rapido,
    silencio,
    pantalla_completa,
    lista,
    cifras
};

// The modifiers a hotkey needs, as bits.
enum modificador : uint8_t { con_ctrl = 1, con_alt = 2, con_mayusculas = 4 };

struct atajo {
    tecla_atajo tecla;
    uint8_t modificadores;  // all of them held; others may be too
    bool mantenida;         // on while the key is held
    accion_atajo accion;
    const char* ayuda;  // for --help and the manual page
};

// In the order --help gives them.
std::span<const atajo> atajos();
// The hotkey of a key pressed with those modifiers: of the rows that match, the one that
// needs the most modifiers. Null when the key is the program's.
const atajo* busca_atajo(tecla_atajo tecla, uint8_t modificadores);
// As the player reads it: "Ctrl+Alt+F5".
std::string nombre_atajo(const atajo& a);
// The hotkeys as --help and the manual page tell them: rows in a row that do one thing the
// same way share a line ("Pause, Alt+Pause"), and a key to hold says so ("Alt+F12, held").
struct linea_atajo {
    std::string teclas;
    const char* ayuda;
};
std::vector<linea_atajo> lineas_atajos();

}  // namespace pc
