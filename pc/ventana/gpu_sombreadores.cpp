// The GLSL of the GPU presenter. The CRT look's numbers come from crt.h, as on the CPU path.
#include "pc/ventana/gpu_sombreadores.h"

#include <cstdio>
#include <vector>

#include "pc/ventana/crt.h"

namespace pc {

namespace {

// A quad over the target, and where each of its pixels is in the texture.
const char* const vertices = R"(
attribute vec2 posicion;
varying vec2 uv;
void main() {
    uv = posicion * 0.5 + 0.5;
    gl_Position = vec4(posicion, 0.0, 1.0);
}
)";

// Each intermediate pixel is its source pixel: both pictures' indices through their own DAC,
// mixed by `mezcla`.
const char* const intermedio = R"(
uniform sampler2D indices0, indices1, paleta0, paleta1;
uniform float mezcla;
varying vec2 uv;
vec3 color(sampler2D indices, sampler2D paleta) {
    float i = texture2D(indices, uv).r;
    return texture2D(paleta, vec2((i * 255.0 + 0.5) / 256.0, 0.5)).rgb;
}
void main() {
    gl_FragColor = vec4(mix(color(indices0, paleta0), color(indices1, paleta1), mezcla), 1.0);
}
)";

// The intermediate picture to the box as the CPU's scaler takes it (prepara_eje): on each
// axis, window pixel d covers [d l, (d + 1) l) of the picture blown up k times with nearest,
// and takes the next source pixel by the share of it covered; the texture coordinate puts the
// linear filter's weight there. With CRT the look of crt.cpp follows, at the pixel's place in
// the box (`origen` its top-left corner in the window's coordinates, `caja` its size).
const char* const ventana = R"(
uniform sampler2D intermedia;
uniform vec2 origen, caja, fuente, factor;
float eje(float d, float origen, float destino, float k) {
    float largo = k * origen / destino;
    float desde = d * largo, hasta = desde + largo;
    float a = min(origen - 1.0, floor(desde / k));
    float frontera = (a + 1.0) * k;
    float peso = 0.0;
    if (largo <= k && hasta > frontera + 1e-4 && a + 1.0 < origen)
        peso = (hasta - frontera) / largo;
    return (a + 0.5 + peso) / origen;
}
#ifdef CRT
float largo_claro(float t) {
    float pares = floor(t / 2.0);
    return pares + min(t - 2.0 * pares, 1.0);
}
vec3 crt(vec3 c) {
    float y = origen.y - gl_FragCoord.y - 0.5;
    float desde = y * LINEAS / caja.y, hasta = (y + 1.0) * LINEAS / caja.y;
    float clara = (largo_claro(hasta) - largo_claro(desde)) * caja.y / LINEAS;
    float fase = mod(gl_FragCoord.x - origen.x, 3.0);  // 0.5, 1.5, 2.5: red, green, blue
    vec3 propia = vec3(fase < 1.0 ? 1.0 : 0.0, fase > 1.0 && fase < 2.0 ? 1.0 : 0.0,
                       fase > 2.0 ? 1.0 : 0.0);
    vec3 a = min(vec3(MASCARA), (1.0 - c) / max(c, vec3(1e-6)));
    vec3 m = c * (1.0 + a * (1.5 * propia - 0.5));
    vec3 brillante = min(vec3(1.0), m * 2.0 / (1.0 + OSCURA));
    vec3 oscura = 2.0 * m - brillante;
    return clara * brillante + (1.0 - clara) * oscura;
}
#endif
void main() {
    vec2 d = vec2(gl_FragCoord.x - origen.x, origen.y - gl_FragCoord.y) - 0.5;
    vec2 uv = vec2(eje(d.x, fuente.x, caja.x, factor.x), eje(d.y, fuente.y, caja.y, factor.y));
    vec3 c = texture2D(intermedia, uv).rgb;
#ifdef CRT
    c = crt(c);
#endif
    gl_FragColor = vec4(c, 1.0);
}
)";

// A host layer over the box, each window pixel the nearest of the layer's as compone_capa
// takes it: x * ancho_capa / ancho_caja, rounded down (the quarter keeps a division rounded
// a little low from the integer below). A transparent pixel leaves the picture.
const char* const capa = R"(
uniform sampler2D valores;
uniform vec2 origen, caja, tamano;
uniform vec3 fondo, letra;
void main() {
    vec2 d = floor(vec2(gl_FragCoord.x - origen.x, origen.y - gl_FragCoord.y));
    vec2 p = floor((d * tamano + 0.25) / caja);
    float v = texture2D(valores, (p + 0.5) / tamano).r * 255.0;
    if (v < 0.5) discard;
    gl_FragColor = vec4(v < 1.5 ? fondo : letra, 1.0);
}
)";

const char* fragmentos(sombreador s) {
    switch (s) {
        case sombreador::intermedio: return intermedio;
        case sombreador::capa: return capa;
        default: return ventana;
    }
}

std::string cabecera(sombreador s) {
    std::string c = "#version 120\n";
    if (s != sombreador::crt) return c;
    char definiciones[160];
    std::snprintf(definiciones, sizeof definiciones,
                  "#define CRT\n#define LINEAS %d.0\n#define OSCURA %.9g\n#define MASCARA %.9g\n",
                  lineas_crt, oscura_crt, mascara_crt);
    static_assert(columnas_mascara_crt == 3, "the shader's mask has three columns");
    return c + definiciones;
}

GLuint compila(const funciones_gl& gl, GLenum tipo, const std::string& fuente,
               std::string& motivo) {
    GLuint s = gl.glCreateShader(tipo);
    const GLchar* texto = fuente.c_str();
    gl.glShaderSource(s, 1, &texto, nullptr);
    gl.glCompileShader(s);
    GLint bien = GL_FALSE;
    gl.glGetShaderiv(s, GL_COMPILE_STATUS, &bien);
    if (bien) return s;
    std::vector<GLchar> registro(1024);
    gl.glGetShaderInfoLog(s, GLsizei(registro.size()), nullptr, registro.data());
    motivo = std::string("the OpenGL driver does not compile a shader: ") + registro.data();
    gl.glDeleteShader(s);
    return 0;
}

}  // namespace

GLuint enlaza_sombreador(const funciones_gl& gl, sombreador s, std::string& motivo) {
    std::string comun = cabecera(s);
    GLuint v = compila(gl, GL_VERTEX_SHADER, comun + vertices, motivo);
    if (!v) return 0;
    GLuint f = compila(gl, GL_FRAGMENT_SHADER, comun + fragmentos(s), motivo);
    if (!f) {
        gl.glDeleteShader(v);
        return 0;
    }
    GLuint p = gl.glCreateProgram();
    gl.glAttachShader(p, v);
    gl.glAttachShader(p, f);
    gl.glBindAttribLocation(p, 0, "posicion");
    gl.glLinkProgram(p);
    gl.glDeleteShader(v);
    gl.glDeleteShader(f);
    GLint bien = GL_FALSE;
    gl.glGetProgramiv(p, GL_LINK_STATUS, &bien);
    if (bien) return p;
    std::vector<GLchar> registro(1024);
    gl.glGetProgramInfoLog(p, GLsizei(registro.size()), nullptr, registro.data());
    motivo = std::string("the OpenGL driver does not link a shader: ") + registro.data();
    gl.glDeleteProgram(p);
    return 0;
}

}  // namespace pc
