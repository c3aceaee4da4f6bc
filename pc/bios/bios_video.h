// The video BIOS, INT 10h, over the VGA: mode set, cursor, page, teletype output and the DAC.
#pragma once

#include <cstdint>

#include "pc/hardware/vga.h"
#include "pc/pc.h"

namespace pc {

void bios_video(estado_vga& v, registros& r);
void bios_escribe_caracter(const estado_vga& v, uint8_t c);  // teletype output at the cursor

}  // namespace pc
