// A refused start told to a player who has no terminal: the window run's error, in a message
// box on the display.
#pragma once

#include <string>

namespace pc {

// Shows `texto` in SDL's message box titled "PROGRAM: cannot start" and waits for the player to
// close it. Nothing when no display answers within the display's deadline.
void muestra_rechazo(const std::string& programa, const std::string& texto);

}  // namespace pc
