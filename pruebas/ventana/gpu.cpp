// The GPU presenter in real windows, on whatever OpenGL the display has (Mesa's, on the CPU,
// under Xvfb): what it shows equals the CPU path's picture at every source pixel's centre, at
// scale 3 and in a 1920 x 1080 screen, and is within two levels of it anywhere, at those sizes
// and others; two pictures mixed by a weight; the CRT look as on the CPU path; and a clear
// refusal where it cannot run.
#include "pc/ventana/gpu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "presentacion_prueba.h"

namespace {

using namespace presentacion_prueba;

// Every pixel of the box within 2 levels of the CPU's (which rounds its weights to 1/256 and
// its mixes down; the GPU's filter rounds its own way).
constexpr int tolerancia_caja = 2;

struct caso {
    int ancho, alto, ventana_ancho, ventana_alto;
    bool solo_enteros = false;
    // At the centres, exact; but where a source pixel less than twice as wide or tall as a
    // window pixel leaves the CPU a mix of two there, as anywhere else in the box.
    int tolerancia_centros = 0;
};
// In turn in one window of each size, so that the presenter also goes from one mode to the
// other and back.
const caso casos[] = {
    {320, 200, 960, 720},       {640, 400, 960, 720},
    {320, 200, 960, 720, true}, {320, 200, 1920, 1080},
    {640, 400, 1920, 1080},     {320, 200, 1920, 1080, true},
    {320, 200, 640, 480},       {640, 400, 640, 480, false, tolerancia_caja},
    {320, 200, 1366, 768},      {640, 400, 1366, 768, false, tolerancia_caja},
    {320, 200, 3840, 2160},     {640, 400, 3840, 2160},
};

std::string nombre(const caso& c) {
    return std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " in " +
           std::to_string(c.ventana_ancho) + "x" + std::to_string(c.ventana_alto) +
           (c.solo_enteros ? ", whole multiples" : "");
}

pc::rectangulo caja(const caso& c) {
    return c.solo_enteros ? pc::rectangulo_entero(c.ancho, c.alto, c.ventana_ancho, c.ventana_alto)
                          : pc::rectangulo_4_3(c.ventana_ancho, c.ventana_alto);
}

class Gpu : public ::testing::Test {
  protected:
    // Video stays up to the end of the process: quitting it would close the display and
    // unload the OpenGL driver, and LeakSanitizer could not tell whose its leaks are.
    void SetUp() override {
        const char* display = getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { cierra(); }

    // A window of that size and its presenter, which takes the software OpenGL too; the one
    // open if it is of that size.
    pc::presentador_gpu* abre(int ancho, int alto) {
        if (ventana_ && ancho_ == ancho && alto_ == alto) return presentador_.get();
        cierra();
        ancho_ = ancho, alto_ = alto;
        ventana_ = SDL_CreateWindow("prueba_gpu", 0, 0, ancho, alto, SDL_WINDOW_OPENGL);
        EXPECT_NE(ventana_, nullptr) << SDL_GetError();
        if (!ventana_) return nullptr;
        std::string motivo;
        presentador_ = pc::presentador_gpu::crea(ventana_, true, motivo);
        EXPECT_NE(presentador_, nullptr) << motivo;
        if (!presentador_) return nullptr;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(ventana_, &w, &h);
        EXPECT_EQ(w, ancho);
        EXPECT_EQ(h, alto);
        return presentador_.get();
    }
    void cierra() {
        presentador_.reset();
        if (ventana_) SDL_DestroyWindow(ventana_);
        ventana_ = nullptr;
    }

    // Drawn, shown and read back.
    std::vector<uint32_t> muestra(const caso& c, const pc::ajustes_presentacion& a) {
        pc::rectangulo r = presentador_->dibuja(c.ventana_ancho, c.ventana_alto, a);
        pc::rectangulo esperado = caja(c);
        EXPECT_TRUE(r.x == esperado.x && r.y == esperado.y && r.ancho == esperado.ancho &&
                    r.alto == esperado.alto);
        std::vector<uint32_t> v;
        int w = 0, h = 0;
        presentador_->lee_pixeles(v, w, h);
        EXPECT_TRUE(w == c.ventana_ancho && h == c.ventana_alto);
        return v;
    }

    SDL_Window* ventana_ = nullptr;
    int ancho_ = 0, alto_ = 0;
    std::unique_ptr<pc::presentador_gpu> presentador_;
};

// Pixels of `v` that differ from `referencia` by more than `tolerancia` in a component, at
// the centres or everywhere in the box; the first few told.
int diferencias(const imagen& i, const caso& c, const std::vector<uint32_t>& v,
                const std::vector<uint32_t>& referencia, int tolerancia, bool solo_centros = true) {
    int malas = 0;
    auto compara = [&](int x, int y) {
        size_t p = size_t(y) * size_t(c.ventana_ancho) + size_t(x);
        for (int k = 0; k < 3; ++k)
            if (std::abs(componente(v[p], k) - componente(referencia[p], k)) > tolerancia) {
                if (malas++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << v[p]
                                  << " against " << referencia[p];
                return;
            }
    };
    pc::rectangulo r = caja(c);
    if (solo_centros) {
        por_centros(i, r, compara);
    } else {
        for (int y = r.y; y < r.y + r.alto; ++y)
            for (int x = r.x; x < r.x + r.ancho; ++x) compara(x, y);
    }
    return malas;
}

TEST_F(Gpu, ComoLaCpu) {
    for (const caso& c : casos) {
        SCOPED_TRACE(nombre(c));
        if (!abre(c.ventana_ancho, c.ventana_alto)) return;
        imagen i(c.ancho, c.alto, 3);
        presentador_->sube(i.cuadro());
        pc::ajustes_presentacion a;
        a.solo_enteros = c.solo_enteros;
        std::vector<uint32_t> v = muestra(c, a);
        std::vector<uint32_t> cpu = escala_en_cpu(i, c.ventana_ancho, c.ventana_alto, caja(c));
        EXPECT_EQ(diferencias(i, c, v, cpu, c.tolerancia_centros), 0);
        EXPECT_EQ(diferencias(i, c, v, cpu, tolerancia_caja, false), 0);
        // The margins black.
        pc::rectangulo r = caja(c);
        int margen_no_negro = 0;
        for (int y = 0; y < c.ventana_alto; ++y)
            for (int x = 0; x < c.ventana_ancho; ++x)
                if ((x < r.x || x >= r.x + r.ancho || y < r.y || y >= r.y + r.alto) &&
                    v[size_t(y) * size_t(c.ventana_ancho) + size_t(x)] != 0xFF000000u)
                    ++margen_no_negro;
        EXPECT_EQ(margen_no_negro, 0);
    }
}

// The second picture mixed into the first: none of it at 0, all at 1, half at 0.5.
TEST_F(Gpu, MezclaDeDosCuadros) {
    const caso c{320, 200, 960, 720};
    if (!abre(c.ventana_ancho, c.ventana_alto)) return;
    imagen primera(320, 200, 5), segunda(320, 200, 6);
    presentador_->sube(primera.cuadro());
    presentador_->sube_siguiente(segunda.cuadro());
    std::vector<uint32_t> a = escala_en_cpu(primera, 960, 720, caja(c));
    std::vector<uint32_t> b = escala_en_cpu(segunda, 960, 720, caja(c));
    std::vector<uint32_t> media(a.size());
    for (size_t p = 0; p < a.size(); ++p) {
        media[p] = 0xFF000000u;
        for (int k = 0; k < 3; ++k)
            media[p] |= uint32_t((componente(a[p], k) + componente(b[p], k) + 1) / 2)
                        << (16 - 8 * k);
    }
    struct peso {
        float mezcla;
        const std::vector<uint32_t>& esperado;
        int tolerancia;
    };
    for (const peso& p : {peso{0, a, 0}, peso{1, b, 0}, peso{0.5f, media, 1}}) {
        SCOPED_TRACE("weight " + std::to_string(p.mezcla));
        pc::ajustes_presentacion ajustes;
        ajustes.mezcla = p.mezcla;
        EXPECT_EQ(diferencias(primera, c, muestra(c, ajustes), p.esperado, p.tolerancia), 0);
    }
}

// The look on the GPU: what the CPU's pass gives at every centre, the odd lines darker by the
// ratio, and the average colour within 1 % of the sharp picture's.
TEST_F(Gpu, AspectoCrt) {
    for (const caso& c : casos) {
        SCOPED_TRACE(nombre(c));
        if (!abre(c.ventana_ancho, c.ventana_alto)) return;
        pc::rectangulo r = caja(c);
        const size_t origen = size_t(r.y) * size_t(c.ventana_ancho) + size_t(r.x);
        for (int maximo : {44, 63}) {
            SCOPED_TRACE("components up to " + std::to_string(maximo));
            imagen i(c.ancho, c.alto, 9, 16, maximo);
            presentador_->sube(i.cuadro());
            pc::ajustes_presentacion a;
            a.solo_enteros = c.solo_enteros;
            std::vector<uint32_t> nitida = muestra(c, a);
            a.estilo = pc::aspecto::crt;
            std::vector<uint32_t> crt = muestra(c, a);
            std::vector<uint32_t> cpu = escala_en_cpu(i, c.ventana_ancho, c.ventana_alto, r);
            pc::aplica_crt(&cpu[origen], c.ventana_ancho, r.ancho, r.alto);
            // The look takes a level of its input to at most 2.3 (a bright beam's dark line).
            EXPECT_EQ(diferencias(i, c, crt, cpu, 3 * c.tolerancia_centros + 1), 0);
            medidas_crt m =
                mide_crt(&nitida[origen], &crt[origen], c.ventana_ancho, r.ancho, r.alto);
            if (maximo == 44) {
                EXPECT_GT(m.pares, c.ventana_ancho * 50);
                EXPECT_NEAR(m.razon_lineas, pc::oscura_crt, 0.005);
                EXPECT_LT(m.peor_razon, 0.03);
            }
            for (double d : m.desvio_media) EXPECT_LT(std::abs(d), 0.01);
        }
    }
}

// No presenter where it cannot run, and the reason why: a window made without OpenGL, and
// a renderer on the CPU when only a GPU will do (Mesa made to render on the CPU).
TEST_F(Gpu, RehusaConMotivo) {
    struct rechazo {
        Uint32 banderas;
        bool admite_software;
        const char* motivo;
    };
    for (const rechazo& r :
         {rechazo{0, true, "OpenGL"}, rechazo{SDL_WINDOW_OPENGL, false, "on the CPU"}}) {
        SCOPED_TRACE(r.motivo);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ventana_ = SDL_CreateWindow("prueba_gpu", 0, 0, 640, 480, r.banderas);
        ASSERT_NE(ventana_, nullptr) << SDL_GetError();
        std::string motivo;
        EXPECT_FALSE(pc::presentador_gpu::crea(ventana_, r.admite_software, motivo));
        EXPECT_NE(motivo.find(r.motivo), std::string::npos) << motivo;
        cierra();
    }
}

}  // namespace
