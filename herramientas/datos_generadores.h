// The pictures and sprites that genera_datos writes, one group each; false when a file fails.
#pragma once

#include <string>

namespace datos {

// The title sequence's sheet and the title screen.
bool genera_presentacion(const std::string& carpeta);
// The level's five backgrounds and the six sprites of the ship.
bool genera_nivel(const std::string& carpeta);
// The sprite test's picture and sprite.
bool genera_prueba(const std::string& carpeta);

}  // namespace datos
