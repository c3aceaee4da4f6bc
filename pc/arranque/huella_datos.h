// The digest of each data file a run reads: written in a recorded key script, and checked
// against the data directory before a replay runs, since other data replays to other frames.
#pragma once

#include <string>
#include <vector>

#include "pc/entradas/guion.h"

namespace pc {

// 64-bit FNV-1a of the whole open file (read with pread, its position kept), as 16 hex digits;
// empty when it cannot be read.
std::string huella_fichero(int descriptor);

// One line on standard error for each file of the script's data that is missing here or whose
// digest differs; the run goes on.
void avisa_datos_distintos(const char* programa, const std::vector<dato_guion>& datos);

}  // namespace pc
