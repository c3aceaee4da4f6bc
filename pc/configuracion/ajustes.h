// The settings kept in a file: `key = value` lines, `#` starting a comment. The window's size
// and scaling, the sound's volume, where the hotkeys' screenshots go, the gamepad's buttons and
// a key map. The command line overrides them; nothing is written unless asked.
#pragma once

#include <string>

#include "pc/configuracion/configuracion.h"

namespace pc {

// $XDG_CONFIG_HOME/brol/brol.conf, else ~/.config/brol/brol.conf; empty when neither is known.
std::string fichero_ajustes_usual();
// $XDG_PICTURES_DIR/brol, else ~/Pictures/brol; the current folder when neither is known.
std::string carpeta_fotos_usual();

// Reads the settings of a file into `c`. A file that is missing is no error when `opcional`;
// one that cannot be read, or a line that is wrong, gives a message with the file and line.
bool lee_ajustes(const std::string& ruta, bool opcional, configuracion& c, std::string& error);
bool lee_texto_ajustes(const std::string& texto, const std::string& nombre, configuracion& c,
                       std::string& error);

// Every setting of `c` in the file's form, a comment before each: read back, the same settings.
std::string texto_ajustes(const configuracion& c);
// Writes them whole under a temporary name, making the file's folder if need be.
bool guarda_ajustes(const std::string& ruta, const configuracion& c, std::string& error);

}  // namespace pc
