// Before a run, the files it will write against the files it may read and against each
// other: an output over an input (a file of the data directory, the key script, the settings
// file), two outputs on one file, or an output inside the captures' folder, is refused.
#pragma once

#include <string>

#include "pc/configuracion/opciones.h"

namespace pc {

// `datos`: the data directory the program will run in, not yet entered. False, with a message
// that names both files, on the first clash.
bool comprueba_choques(const opciones& o, const std::string& datos, std::string& error);

}  // namespace pc
