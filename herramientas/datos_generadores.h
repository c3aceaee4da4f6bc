// The pictures and sprites that genera_datos writes, one group each; false when a file fails.
#pragma once

#include <string>

#include "datos_lienzo.h"

namespace datos {

// The title sequence's sheet and the title screen.
bool genera_presentacion(const std::string& carpeta);
// The level's five backgrounds and the six sprites of the ship.
bool genera_nivel(const std::string& carpeta);
// The sprite test's picture and sprite.
bool genera_prueba(const std::string& carpeta);

// A program's icon at the art's own pixel size: a square of its pictures with its sprite over
// them, their palette, and the colour that outlines them.
struct arte_icono {
    lienzo l;
    paleta p;
    uint8_t perfil;
};
// The ship over the river; the underpants in the garden's sky; `lado` pixels square.
arte_icono dibuja_icono_nivel(int lado);
arte_icono dibuja_icono_prueba(int lado);
// Both programs' icons at the desktop's usual sizes, as carpeta/hicolor/NxN/apps/brolK.png.
bool genera_iconos(const std::string& carpeta);

}  // namespace datos
