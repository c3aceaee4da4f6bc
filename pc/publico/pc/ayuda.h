// What --help and the manual pages tell of the host, made from the tables the host runs on:
// each host option with its help, how key scripts are written, and the window's hotkeys.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct ayuda_opcion {
    std::string nombre;     // "--frames"
    std::string corto;      // another name, "-h"; empty: none
    std::string argumento;  // the value's placeholder, "N"; empty for a flag
    std::string ayuda;      // one line, with the default when there is one
    std::string clave;      // its key in the settings file; empty: not a setting
};

// The host options, in the order of their table.
std::vector<ayuda_opcion> ayuda_opciones();

// Key scripts: the form of their lines, then the names of their keys.
std::string ayuda_guiones();
std::string ayuda_teclas_guion();

// The window's hotkeys, one line each as --help tells them: "Pause, Alt+Pause" and what it does.
struct ayuda_atajo {
    std::string teclas;
    std::string ayuda;
};
std::vector<ayuda_atajo> ayuda_atajos();

}  // namespace pc
