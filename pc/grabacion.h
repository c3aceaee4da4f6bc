// --record: the refreshes as an animated GIF.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

bool abre_grabacion(const std::string& ruta, std::string& error);
void graba_refresco(int64_t k);  // at each refresh in the range
void cierra_grabacion();         // when the run ends: the file is then complete
void descarta_grabacion();       // a run that never started: the temporary file goes

}  // namespace pc
