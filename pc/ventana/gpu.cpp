// The GPU presenter: the context, the textures, and the two passes of each drawing.
#include "pc/ventana/gpu.h"

#include <algorithm>

#include "pc/idioma.h"
#include "pc/ventana/gpu_sombreadores.h"

namespace pc {

namespace {

// Renderers that draw on the CPU.
bool es_software(const std::string& renderizador) {
    for (const char* nombre : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "GDI Generic",
                               "Apple Software Renderer", "Microsoft Basic Render Driver"})
        if (renderizador.find(nombre) != std::string::npos) return true;
    return false;
}

std::string texto_gl(const funciones_gl& gl, GLenum que) {
    const GLubyte* t = gl.glGetString(que);
    return t ? reinterpret_cast<const char*>(t) : "?";
}

const GLfloat cuadrilatero[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

}  // namespace

std::unique_ptr<presentador_gpu> presentador_gpu::crea(SDL_Window* ventana, bool admite_software,
                                                       std::string& motivo) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<presentador_gpu> p(new presentador_gpu);
    p->ventana_ = ventana;
    p->contexto_ = SDL_GL_CreateContext(ventana);
    if (!p->contexto_) {
        motivo = traduce("no OpenGL context: ") + std::string(SDL_GetError());
        return nullptr;
    }
    if (!carga_funciones_gl(p->gl_, motivo)) return nullptr;
    p->cargadas_ = true;
    std::string renderizador = texto_gl(p->gl_, GL_RENDERER);
    if (!admite_software && es_software(renderizador)) {
        motivo = traduce("OpenGL renders on the CPU here (") + renderizador + ")";
        return nullptr;
    }
    if (!p->prepara(motivo)) return nullptr;
    // Adaptive vsync where the driver has it: a late frame tears rather than waits a whole
    // refresh more.
    const char* vsync = "adaptive vsync";
    if (SDL_GL_SetSwapInterval(-1) != 0)
        vsync = SDL_GL_SetSwapInterval(1) == 0 ? "vsync" : "no vsync";
    p->vsync_ = SDL_GL_GetSwapInterval() != 0;
    p->descripcion_ =
        "OpenGL " + texto_gl(p->gl_, GL_VERSION) + " on " + renderizador + ", " + vsync;
    return p;
}

presentador_gpu::~presentador_gpu() {
    if (!contexto_) return;
    SDL_GL_MakeCurrent(ventana_, contexto_);
    if (cargadas_) {
        for (GLuint p : {intermedio_, nitido_, crt_, capa_})
            if (p) gl_.glDeleteProgram(p);
        for (capa_gpu& c : capas_) gl_.glDeleteTextures(1, &c.textura);
        gl_.glDeleteTextures(2, indices_);
        gl_.glDeleteTextures(2, paletas_);
        gl_.glDeleteTextures(1, &intermedia_);
        gl_.glDeleteFramebuffers(1, &marco_);
    }
    SDL_GL_MakeCurrent(ventana_, nullptr);
    SDL_GL_DeleteContext(contexto_);
}

bool presentador_gpu::prepara(std::string& motivo) {
    for (auto [programa, s] : {std::pair{&intermedio_, sombreador::intermedio},
                               {&nitido_, sombreador::nitido},
                               {&crt_, sombreador::crt},
                               {&capa_, sombreador::capa}}) {
        *programa = enlaza_sombreador(gl_, s, motivo);
        if (!*programa) return false;
    }
    GLint textura = 0;
    gl_.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textura);
    if (textura < 640) {
        motivo = traduce("OpenGL's textures here are too small for the text screen");
        return false;
    }
    // Indices and colours are looked up, never filtered; a picture not yet given is black.
    gl_.glGenTextures(2, indices_);
    gl_.glGenTextures(2, paletas_);
    gl_.glGenTextures(1, &intermedia_);
    for (capa_gpu& c : capas_) gl_.glGenTextures(1, &c.textura);
    const uint8_t negro[4] = {0, 0, 0, 255};
    for (GLuint t : {indices_[0], indices_[1], paletas_[0], paletas_[1], intermedia_,
                     capas_[0].textura, capas_[1].textura}) {
        gl_.glBindTexture(GL_TEXTURE_2D, t);
        GLint filtro = t == intermedia_ ? GL_LINEAR : GL_NEAREST;
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtro);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtro);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, negro);
    }
    gl_.glGenFramebuffers(1, &marco_);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, marco_);
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, intermedia_, 0);
    GLenum estado = gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (estado != GL_FRAMEBUFFER_COMPLETE) {
        motivo = traduce("OpenGL cannot draw into a texture here");
        return false;
    }
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, cuadrilatero);
    gl_.glEnableVertexAttribArray(0);
    gl_.glUseProgram(capa_);
    gl_.glUniform1i(gl_.glGetUniformLocation(capa_, "valores"), 5);
    for (GLuint p : {intermedio_, nitido_, crt_}) {
        gl_.glUseProgram(p);
        gl_.glUniform1i(gl_.glGetUniformLocation(p, "indices0"), 0);
        gl_.glUniform1i(gl_.glGetUniformLocation(p, "indices1"), 1);
        gl_.glUniform1i(gl_.glGetUniformLocation(p, "paleta0"), 2);
        gl_.glUniform1i(gl_.glGetUniformLocation(p, "paleta1"), 3);
        gl_.glUniform1i(gl_.glGetUniformLocation(p, "intermedia"), 4);
    }
    if (GLenum e = gl_.glGetError(); e != GL_NO_ERROR) {
        motivo = traduce("OpenGL error ") + std::to_string(e) + traduce(" while setting up");
        return false;
    }
    return true;
}

// The DAC's colours become 8-bit here, by the one conversion that every output uses.
void presentador_gpu::sube(int cual, const cuadro& c) {
    SDL_GL_MakeCurrent(ventana_, contexto_);
    gl_.glBindTexture(GL_TEXTURE_2D, indices_[cual]);
    if (c.ancho != ancho_[cual] || c.alto != alto_[cual]) {
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, c.ancho, c.alto, 0, GL_LUMINANCE,
                         GL_UNSIGNED_BYTE, c.indices);
        ancho_[cual] = c.ancho, alto_[cual] = c.alto;
    } else {
        gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, c.ancho, c.alto, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                            c.indices);
    }
    uint32_t tabla[256];
    tabla_pixeles(c.dac, formato_rgba, tabla);
    gl_.glBindTexture(GL_TEXTURE_2D, paletas_[cual]);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, tabla);
    intermedia_al_dia_ = false;
}

void presentador_gpu::pon_capa(int cual, const capa& c, uint32_t fondo, uint32_t letra) {
    capa_gpu& g = capas_[cual];
    g.fondo = fondo, g.letra = letra;
    g.ancho = c.vacia() ? 0 : c.ancho, g.alto = c.vacia() ? 0 : c.alto;
    if (c.vacia()) return;
    SDL_GL_MakeCurrent(ventana_, contexto_);
    gl_.glBindTexture(GL_TEXTURE_2D, g.textura);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, c.ancho, c.alto, 0, GL_LUMINANCE,
                     GL_UNSIGNED_BYTE, c.pixeles.data());
}

rectangulo presentador_gpu::dibuja(int ancho, int alto, const ajustes_presentacion& a) {
    rectangulo r = pinta(ancho, alto, a);
    SDL_GL_SwapWindow(ventana_);
    return r;
}

void presentador_gpu::lee_pixeles(std::vector<uint32_t>& pixeles, int& ancho, int& alto) {
    ancho = ancho_dibujado_, alto = alto_dibujado_;
    pinta(ancho, alto, dibujados_);
    pixeles.resize(size_t(ancho) * size_t(alto));
    if (pixeles.empty()) return;
    gl_.glReadBuffer(GL_BACK);
    gl_.glReadPixels(0, 0, ancho, alto, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixeles.data());
    // GL's rows go from the bottom up.
    for (int y = 0; y < alto / 2; ++y)
        std::swap_ranges(pixeles.begin() + ptrdiff_t(y) * ancho,
                         pixeles.begin() + ptrdiff_t(y + 1) * ancho,
                         pixeles.begin() + ptrdiff_t(alto - 1 - y) * ancho);
    for (uint32_t& p : pixeles) p |= 0xFF000000u;
}

// Nearest up to the smallest whole multiple that reaches the box, then linear down to it:
// each window pixel takes at most two source pixels a side.
rectangulo presentador_gpu::pinta(int ancho, int alto, const ajustes_presentacion& a) {
    SDL_GL_MakeCurrent(ventana_, contexto_);
    ancho_dibujado_ = ancho, alto_dibujado_ = alto, dibujados_ = a;
    rectangulo r{0, 0, 0, 0};
    if (ancho_[0] > 0)
        r = a.solo_enteros ? rectangulo_entero(ancho_[0], alto_[0], ancho, alto)
                           : rectangulo_4_3(ancho, alto);
    if (r.ancho > 0 && r.alto > 0) pinta_intermedia(std::clamp(a.mezcla, 0.0f, 1.0f));
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glViewport(0, 0, ancho, alto);
    gl_.glClearColor(0, 0, 0, 1);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
    if (r.ancho <= 0 || r.alto <= 0) return r;
    int kx = std::max(1, (r.ancho + ancho_[0] - 1) / ancho_[0]);
    int ky = std::max(1, (r.alto + alto_[0] - 1) / alto_[0]);
    GLuint p = a.estilo == aspecto::crt ? crt_ : nitido_;
    gl_.glUseProgram(p);
    gl_.glUniform2f(gl_.glGetUniformLocation(p, "origen"), GLfloat(r.x), GLfloat(alto - r.y));
    gl_.glUniform2f(gl_.glGetUniformLocation(p, "caja"), GLfloat(r.ancho), GLfloat(r.alto));
    gl_.glUniform2f(gl_.glGetUniformLocation(p, "fuente"), GLfloat(ancho_[0]), GLfloat(alto_[0]));
    gl_.glUniform2f(gl_.glGetUniformLocation(p, "factor"), GLfloat(kx), GLfloat(ky));
    gl_.glActiveTexture(GL_TEXTURE4);
    gl_.glBindTexture(GL_TEXTURE_2D, intermedia_);
    gl_.glViewport(r.x, alto - r.y - r.alto, r.ancho, r.alto);
    gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    pinta_capas(r, alto);
    return r;
}

void presentador_gpu::pinta_capas(const rectangulo& r, int alto) {
    auto componente = [](uint32_t color, int desplazamiento) {
        return GLfloat((color >> desplazamiento) & 0xFF) / 255.0f;
    };
    gl_.glUseProgram(capa_);
    gl_.glActiveTexture(GL_TEXTURE5);
    for (const capa_gpu& c : capas_) {
        if (c.ancho <= 0) continue;
        gl_.glBindTexture(GL_TEXTURE_2D, c.textura);
        gl_.glUniform2f(gl_.glGetUniformLocation(capa_, "origen"), GLfloat(r.x),
                        GLfloat(alto - r.y));
        gl_.glUniform2f(gl_.glGetUniformLocation(capa_, "caja"), GLfloat(r.ancho), GLfloat(r.alto));
        gl_.glUniform2f(gl_.glGetUniformLocation(capa_, "tamano"), GLfloat(c.ancho),
                        GLfloat(c.alto));
        gl_.glUniform3f(gl_.glGetUniformLocation(capa_, "fondo"), componente(c.fondo, 16),
                        componente(c.fondo, 8), componente(c.fondo, 0));
        gl_.glUniform3f(gl_.glGetUniformLocation(capa_, "letra"), componente(c.letra, 16),
                        componente(c.letra, 8), componente(c.letra, 0));
        gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

// The colours of the picture, the second mixed in, at the picture's own size.
void presentador_gpu::pinta_intermedia(float mezcla) {
    int w = ancho_[0], h = alto_[0];
    gl_.glActiveTexture(GL_TEXTURE4);
    gl_.glBindTexture(GL_TEXTURE_2D, intermedia_);
    if (w != ancho_intermedia_ || h != alto_intermedia_) {
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ancho_intermedia_ = w, alto_intermedia_ = h;
        intermedia_al_dia_ = false;
    }
    if (intermedia_al_dia_ && mezcla == mezcla_hecha_) return;
    gl_.glBindTexture(GL_TEXTURE_2D, 0);  // not read while it is drawn into
    const GLuint texturas[4] = {indices_[0], indices_[1], paletas_[0], paletas_[1]};
    for (GLenum i = 0; i < 4; ++i) {
        gl_.glActiveTexture(GL_TEXTURE0 + i);
        gl_.glBindTexture(GL_TEXTURE_2D, texturas[i]);
    }
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, marco_);
    gl_.glViewport(0, 0, w, h);
    gl_.glUseProgram(intermedio_);
    gl_.glUniform1f(gl_.glGetUniformLocation(intermedio_, "mezcla"), mezcla);
    gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    intermedia_al_dia_ = true, mezcla_hecha_ = mezcla;
}

}  // namespace pc
