// The host options, read before a program starts, and the key script they can name.
#pragma once

#include <string>
#include <vector>

#include "pc/configuracion.h"

namespace pc {

struct opciones {
    configuracion conf;
    std::string guion;  // the key script's path
    bool ayuda = false;
    bool version = false;
};

// Fills `o` from the command line; on a bad option, returns false with a message that names it.
bool lee_opciones(int argc, char** argv, opciones& o, std::string& error);

// Parses a key script; a line that does not parse gives a message with the file and line.
bool lee_guion(const std::string& texto, const std::string& nombre,
               std::vector<evento_tecla>& eventos, std::string& error,
               std::vector<evento_raton>* raton = nullptr);

// The key names of a script, with their scan codes.
bool busca_tecla(const std::string& nombre, uint8_t& codigo, bool& extendida);

extern const char* const texto_ayuda;

}  // namespace pc
