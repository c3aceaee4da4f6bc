// The keyboard BIOS: INT 9's handler, with the shift states and the key buffer it keeps in
// the BIOS data area, and INT 16h.
#pragma once

#include "pc/pc.h"

namespace pc {

// The key buffer, empty, where the BIOS data area says it is.
void prepara_buffer_teclas();
void bios_int09(registros& r);  // the BIOS's keyboard interrupt handler
void bios_int16(registros& r);  // the keyboard BIOS

}  // namespace pc
