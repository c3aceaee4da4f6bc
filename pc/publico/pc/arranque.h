// The host's main: reads the host options, builds the machine on a window or headless, runs
// the program on it and ends with the program's exit status. And what tools share with it.
#pragma once

#include <functional>
#include <string>

namespace pc {

int ejecuta(int argc, char** argv, const char* nombre, void (*principal)());

// The host options' help, as --help prints it.
extern const char* const texto_ayuda;

// For tools that use the library outside a program (a converter decoding with the library's
// own loaders): a headless machine of their own that prints nothing, while the object lives.
class maquina_aislada {
  public:
    maquina_aislada();
    ~maquina_aislada();
    maquina_aislada(const maquina_aislada&) = delete;
    maquina_aislada& operator=(const maquina_aislada&) = delete;

    // Runs `f` on it: true when it returned, false when it ended the program (a fatal stop),
    // with what the program printed in `salida`.
    bool ejecuta(const std::function<void()>& f, std::string& salida);
};

}  // namespace pc
