// The directory a program runs in, where it finds its files: the one --data names, else the
// one BROL_DATOS names, else the data directory that came with the executable (the build's
// datos/ beside bin/, or the installed share/brol/datos/, found from where the executable is,
// so that a moved tree still finds it), else the current one.
#pragma once

#include <string>

namespace pc {

struct directorio_datos {
    enum origen { opcion, variable, programa, actual };
    origen de = actual;
    std::string ruta;  // as found; "." for the current one
};

// Which directory the program will run in, not yet entered.
directorio_datos elige_datos(const std::string& opcion);
// Enters it; false, with a message that names the option or the variable, when the one they
// name cannot be entered.
bool entra_en_datos(directorio_datos& d, std::string& error);

// After a program stopped because a file it asked for was missing: one line on standard
// error that says where it was looked for and how to name another directory. `fichero` is
// the one missing, empty when the last file the program opened was there; with
// `linea_a_medias` the program's last words, echoed, did not end their line. It gives the
// line, without the program's name, for the end screen; empty when it said nothing.
std::string avisa_fichero_ausente(const char* programa, const directorio_datos& d,
                                  const std::string& fichero, bool linea_a_medias);

}  // namespace pc
