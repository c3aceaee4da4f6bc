// The assembled machine: the BIOS and the devices on the core, built from the one list of
// them at every start.
#pragma once

#include "pc/nucleo/ajustes_maquina.h"
#include "pc/nucleo/anfitrion.h"

namespace pc {

// Builds a fresh machine (memory, BIOS, devices) in text mode 3 at time 0. The host, when
// there is one, is the first sink.
void arranca_maquina(const ajustes_maquina& ajustes, anfitrion* el_anfitrion);

}  // namespace pc
