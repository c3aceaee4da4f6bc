// The host's main: reads the host options, builds the machine on a window or headless, runs
// the program on it and ends with the program's exit status.
#pragma once

namespace pc {

int ejecuta(int argc, char** argv, const char* nombre, void (*principal)());

}  // namespace pc
