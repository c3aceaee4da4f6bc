// What the desktop allows a window: its size, whether a window manager runs, without which
// X11 has no fullscreen, and the display's rate.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace pc {

// The largest scale up to `escala` whose 320 x 240 multiple fits the display's usable area.
int escala_que_cabe(int escala, int& ancho, int& alto);

// Whether something manages the window's display: on X11, a window manager that says so on
// the root window; any other display server manages its windows itself.
bool hay_gestor_ventanas(SDL_Window* w);

// The period of the display mode the window is on, in ns: its refresh rate's, or 60 Hz's
// when it tells none.
int64_t periodo_pantalla_ns(SDL_Window* w);

}  // namespace pc
