// --wav: the speaker's sound as a WAV file, 16-bit mono at 48000 samples a second.
#pragma once

#include <memory>
#include <string>

#include "pc/anfitrion.h"

namespace pc {

// Null, with the reason, when the file cannot be made.
std::unique_ptr<sumidero> crea_wav(const std::string& ruta, std::string& error);

}  // namespace pc
