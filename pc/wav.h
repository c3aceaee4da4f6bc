// --wav: the speaker's sound as a WAV file, 16-bit mono at 48000 samples a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// Opens FILE.tmp beside the name; the file takes its name when the run ends whole.
bool abre_wav(const std::string& ruta, std::string& error);
bool wav_abierto();
void escribe_wav(const int16_t* muestras, size_t n);
void cierra_wav();    // when the run ends: the sizes go into the header, then the rename
void descarta_wav();  // a run that never started: the temporary file goes

}  // namespace pc
