// Standard output, where the programs' text and the tools' help go: a write there that fails
// is an error like any other.
#pragma once

#include <string>

namespace pc {

// Writes out what standard output holds; false, with the reason, when that fails (a closed
// pipe, a full disk). What could not be written is dropped, so a failure is told once.
bool vacia_salida_estandar(std::string& error);

}  // namespace pc
