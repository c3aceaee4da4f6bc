// --wav: the speaker's sound as a WAV file, 16-bit mono at 48000 samples a second.
#pragma once

#include <memory>
#include <string>

#include "pc/nucleo/anfitrion.h"

namespace pc {

// Null, with the reason, when the file cannot be made. Unless `reemplaza`, a file that has the
// name by the end is kept, and the WAV fails.
std::unique_ptr<sumidero> crea_wav(const std::string& ruta, std::string& error,
                                   bool reemplaza = true);

}  // namespace pc
