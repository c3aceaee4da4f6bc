// The GPU presenter's shaders, in GLSL 1.20: one that makes the intermediate picture (palette
// indices through the DAC, two pictures mixed by a weight), and one that scales it to the
// window as the CPU's scaler does, sharp or through the CRT look; and one that lays a host
// layer (capa.h) over it.
#pragma once

#include <string>

#include "pc/ventana/gpu_gl.h"

namespace pc {

enum class sombreador { intermedio, nitido, crt, capa };

// The program linked and its attribute `posicion` at 0; 0, with the compiler's log in
// `motivo`, when the driver refuses it.
GLuint enlaza_sombreador(const funciones_gl& gl, sombreador s, std::string& motivo);

}  // namespace pc
