// The OpenGL calls the GPU presenter makes, found through SDL in the GL library it loaded:
// nothing links against libGL, and a host without one still runs on the CPU path.
#pragma once

#define GL_GLEXT_PROTOTYPES  // the prototypes name the functions' types; none is called
#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace pc {

#define PC_FUNCIONES_GL(F)       \
    F(glGetString)               \
    F(glGetError)                \
    F(glGetIntegerv)             \
    F(glViewport)                \
    F(glClearColor)              \
    F(glClear)                   \
    F(glDisable)                 \
    F(glPixelStorei)             \
    F(glReadBuffer)              \
    F(glReadPixels)              \
    F(glGenTextures)             \
    F(glDeleteTextures)          \
    F(glBindTexture)             \
    F(glActiveTexture)           \
    F(glTexImage2D)              \
    F(glTexSubImage2D)           \
    F(glTexParameteri)           \
    F(glDrawArrays)              \
    F(glVertexAttribPointer)     \
    F(glEnableVertexAttribArray) \
    F(glCreateShader)            \
    F(glShaderSource)            \
    F(glCompileShader)           \
    F(glGetShaderiv)             \
    F(glGetShaderInfoLog)        \
    F(glDeleteShader)            \
    F(glCreateProgram)           \
    F(glAttachShader)            \
    F(glBindAttribLocation)      \
    F(glLinkProgram)             \
    F(glGetProgramiv)            \
    F(glGetProgramInfoLog)       \
    F(glDeleteProgram)           \
    F(glUseProgram)              \
    F(glGetUniformLocation)      \
    F(glUniform1i)               \
    F(glUniform1f)               \
    F(glUniform2f)               \
    F(glUniform3f)               \
    F(glGenFramebuffers)         \
    F(glDeleteFramebuffers)      \
    F(glBindFramebuffer)         \
    F(glFramebufferTexture2D)    \
    F(glCheckFramebufferStatus)

struct funciones_gl {
#define PC_DECLARA_GL(f) decltype(&::f) f = nullptr;
    PC_FUNCIONES_GL(PC_DECLARA_GL)
#undef PC_DECLARA_GL
};

// Finds them all for the context current on this thread. False, with why in `motivo`, when
// the context lacks OpenGL 2.0 or framebuffer objects, or a function is missing.
bool carga_funciones_gl(funciones_gl& gl, std::string& motivo);

}  // namespace pc
