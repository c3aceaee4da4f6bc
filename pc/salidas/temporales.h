// The temporary files of the outputs under way, for a second signal to remove. As many as the
// outputs and the pool's threads hold at once. A temporary is made and listed in one step
// under the list's lock, which the removal takes and keeps until the process exits: each
// temporary is either listed before the removal or never made.
#pragma once

#include <string>

namespace pc {

// Makes a fresh file from `patron` (ending in XXXXXX, as mkstemp takes it), lists it, and
// gives its descriptor, or -1 with errno. `patron` then holds the file's name.
int crea_temporal(std::string& patron);
// Takes the file off the list, once it is renamed or removed.
void olvida_temporal(const std::string& nombre);
// Removes every listed file; from a signal handler, so it only reads memory and unlinks.
void borra_temporales();

}  // namespace pc
