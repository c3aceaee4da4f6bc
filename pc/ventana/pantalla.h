// The display the window goes on: opened within a deadline before anything else is made, and
// watched, so that a display that never answers ends the start at once and one that goes
// away during the run ends it as closing the window does, every output finished.
#pragma once

#include <string>

struct SDL_Window;

namespace pc {

// Opens SDL's video on the display that DISPLAY or WAYLAND_DISPLAY names, or on the driver
// chosen in SDL_VIDEODRIVER. False, with the reason in `error`, when there is none or it does
// not answer within a few seconds. Already open, it returns at once.
bool abre_pantalla(const std::string& programa, std::string& error);

// What runs when the display goes away: `fin` finishes the outputs; then a line says so and
// the process ends with status 1.
void al_perder_pantalla(void (*fin)());

// Between these two, the X server's errors (a broken OpenGL driver's, say) are noted rather
// than fatal, as Xlib's own handler makes them; the second gives whether one came, and which,
// after the requests to `ventana` (when there is one) are answered. Elsewhere than X11, no
// error comes.
void vigila_errores_x();
bool hubo_error_x(SDL_Window* ventana, std::string& error);

// The libraries loaded so far stay loaded to the end of the process: an OpenGL driver tried
// and let go would otherwise be unloaded with what it keeps allocated, which nobody frees at
// exit, and a leak checker could not tell whose it is.
void retiene_bibliotecas();

// SDL tells of a lost Wayland display as a request to quit: the same end then.
void comprueba_pantalla(SDL_Window* ventana);

}  // namespace pc
