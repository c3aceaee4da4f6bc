// The folder of the running executable, from which a program finds what came with it: its data
// and its catalogue of texts, in the build and once installed.
#pragma once

#include <string>

namespace pc {

// The folder, links resolved, with its last '/'; empty if unknown.
std::string carpeta_del_programa();

// Whether the path names a directory.
bool es_directorio(const std::string& ruta);

}  // namespace pc
