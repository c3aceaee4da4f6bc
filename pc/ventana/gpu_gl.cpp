// The OpenGL calls, looked up through SDL once a context is current.
#include "pc/ventana/gpu_gl.h"

#include <cstdio>

namespace pc {

bool carga_funciones_gl(funciones_gl& gl, std::string& motivo) {
    auto version = reinterpret_cast<decltype(&::glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    const char* texto = version ? reinterpret_cast<const char*>(version(GL_VERSION)) : nullptr;
    int mayor = 0, menor = 0;
    if (!texto || std::sscanf(texto, "%d.%d", &mayor, &menor) != 2) {
        motivo = "the OpenGL context tells no version";
        return false;
    }
    if (mayor < 2) {
        motivo = std::string("OpenGL ") + texto + " has no shaders (2.0 or later is needed)";
        return false;
    }
    // Any name gives a pointer on some platforms: the version or the extension says whether
    // framebuffer objects are really there.
    if (mayor < 3 && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
        motivo = std::string("OpenGL ") + texto + " has no framebuffer objects";
        return false;
    }
#define PC_CARGA_GL(f)                                                  \
    gl.f = reinterpret_cast<decltype(&::f)>(SDL_GL_GetProcAddress(#f)); \
    if (!gl.f) {                                                        \
        motivo = std::string("the OpenGL library has no ") + #f;        \
        return false;                                                   \
    }
    PC_FUNCIONES_GL(PC_CARGA_GL)
#undef PC_CARGA_GL
    return true;
}

}  // namespace pc
