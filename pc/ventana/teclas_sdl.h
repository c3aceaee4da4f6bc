// The host's keys as the PC keyboard's: SDL's scancode names the key's place, whatever the
// layout, and each place is a key of the PC's table.
#pragma once

#include <SDL.h>

#include "pc/entradas/teclas.h"

namespace pc {

// The PC key in that place, or nullptr for a key the PC keyboard lacks.
const tecla_pc* tecla_de_sdl(SDL_Scancode s);

}  // namespace pc
