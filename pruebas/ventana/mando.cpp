// A gamepad in a real window, through SDL's virtual joystick: a run played with its buttons and
// stick gives, refresh by refresh, the frames of a headless run whose key script presses the
// keys they map to; unplugging the pad lets go of what it held. The program is brol2, or
// brol1 with MANDO_BROL1.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "pc/equipo/equipo.h"
#include "pc/nucleo/maquina.h"
#include "pc/ventana/ventana.h"

#if defined(MANDO_BROL1)
#include "brol1/brol1.h"
#define PRINCIPAL principal_brol1
#else
#include "brol2/brol2.h"
#define PRINCIPAL principal_brol2
#endif

namespace {

// Each refresh's picture, hashed: indices, size and DAC.
class huellas final : public pc::sumidero {
  public:
    std::vector<uint64_t> cuadros;
    bool quiere_cuadro(int64_t) const override { return true; }
    bool toma_cuadro(const pc::cuadro& c) override {
        uint64_t h = 1469598103934665603u;
        auto mezcla = [&](const uint8_t* p, size_t n) {
            for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211u;
        };
        mezcla(c.indices, size_t(c.ancho) * size_t(c.alto));
        mezcla(&c.dac[0][0], sizeof c.dac);
        h ^= uint64_t(c.ancho) << 32 | uint64_t(c.alto);
        cuadros.push_back(h);
        return true;
    }
};

// The window, driven at given refreshes by the test before it reads the host's events, and
// kept from waiting for real time or reading the host's mouse.
class ventana_con_mando final : public pc::anfitrion {
  public:
    ventana_con_mando(std::unique_ptr<pc::anfitrion> v, std::map<int64_t, std::function<void()>> a)
        : ventana_(std::move(v)), acciones_(std::move(a)) {}
    bool recoge_eventos(std::vector<pc::tecla_anfitrion>& teclas) override {
        if (auto a = acciones_.find(refresco_++); a != acciones_.end()) a->second();
        return ventana_->recoge_eventos(teclas);
    }
    bool quiere_cuadro(int64_t k) const override { return ventana_->quiere_cuadro(k); }
    bool toma_cuadro(const pc::cuadro& c) override { return ventana_->toma_cuadro(c); }
    void sincroniza(int64_t) override {}

  private:
    std::unique_ptr<pc::anfitrion> ventana_;
    std::map<int64_t, std::function<void()>> acciones_;
    int64_t refresco_ = 0;
};

struct resultado {
    int estado = -1;
    std::vector<uint64_t> cuadros;
};

resultado juega(pc::configuracion conf, pc::anfitrion* el_anfitrion) {
    huellas h;
    conf.eco = false;
    resultado r;
    pc::arranca_maquina(conf, el_anfitrion);
    pc::registra_sumidero(&h);
    pc::entrada_guion guion(conf.guion);
    pc::registra_fuente(&guion);
    if (el_anfitrion) pc::registra_fuente(el_anfitrion);
    try {
        PRINCIPAL();
        r.estado = 0;
    } catch (const pc::fin_programa& fin) {
        r.estado = fin.estado;
    }
    pc::detiene_maquina();
    r.cuadros = std::move(h.cuadros);
    return r;
}

class Mando : public ::testing::Test {
  protected:
    std::filesystem::path antes = std::filesystem::current_path();
    int indice = -1;              // the virtual pad's device index
    SDL_Joystick* pad = nullptr;  // the test's own handle, to move its buttons and stick

    void SetUp() override {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display (./check runs this under Xvfb)";
        std::filesystem::current_path(BROL_DATOS);
        // The window need not have the focus for the pad's events to count.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (indice >= 0) SDL_JoystickDetachVirtual(indice);
        std::filesystem::current_path(antes);
    }

    // The virtual pad is plugged in; its buttons and axes are SDL's game controller's.
    void enchufa() {
        indice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(indice, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(indice);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    void desenchufa() {
        SDL_JoystickClose(pad), pad = nullptr;
        SDL_JoystickDetachVirtual(indice), indice = -1;
    }
    std::function<void()> boton(SDL_GameControllerButton b, bool abajo) {
        return [this, b, abajo] { SDL_JoystickSetVirtualButton(pad, b, abajo); };
    }
    std::function<void()> palanca(SDL_GameControllerAxis eje, int16_t valor) {
        return [this, eje, valor] { SDL_JoystickSetVirtualAxis(pad, eje, valor); };
    }

    // The run with the pad, in a window, and the headless run of the same keys in a script.
    void compara(std::map<int64_t, std::function<void()>> acciones, const std::string& guion,
                 int64_t refrescos, int estado) {
        pc::configuracion conf;
        conf.titulo = "mando";
        conf.escala = 1;
        conf.max_refrescos = refrescos;
        std::string error;
        std::unique_ptr<pc::anfitrion> ventana = pc::crea_ventana(conf, error);
        ASSERT_TRUE(ventana) << error;
        acciones[0] = [this] { enchufa(); };
        ventana_con_mando el_anfitrion(std::move(ventana), std::move(acciones));
        resultado con_mando = juega(conf, &el_anfitrion);

        ASSERT_TRUE(pc::lee_guion(guion, "guion", conf.guion, error)) << error;
        resultado con_guion = juega(conf, nullptr);
        pc::configuracion quieto = conf;
        quieto.guion = {};
        resultado sin_teclas = juega(quieto, nullptr);

        EXPECT_EQ(con_mando.estado, estado);
        EXPECT_EQ(con_guion.estado, estado);
        ASSERT_EQ(con_mando.cuadros.size(), con_guion.cuadros.size());
        for (size_t k = 0; k < con_mando.cuadros.size(); ++k)
            ASSERT_EQ(con_mando.cuadros[k], con_guion.cuadros[k]) << "refresh " << k;
        EXPECT_NE(con_mando.cuadros, sin_teclas.cuadros) << "the keys changed nothing";
    }
};

#if defined(MANDO_BROL1)

// Start passes the title, the D-pad moves the ship, A fires and Back ends the game.
TEST_F(Mando, JuegaBrol1) {
    compara({{2, boton(SDL_CONTROLLER_BUTTON_START, true)},
             {4, boton(SDL_CONTROLLER_BUTTON_START, false)},
             {1660, boton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
             {1700, boton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)},
             {1710, boton(SDL_CONTROLLER_BUTTON_A, true)},
             {1716, boton(SDL_CONTROLLER_BUTTON_A, false)},
             {1730, palanca(SDL_CONTROLLER_AXIS_LEFTX, -30000)},
             {1760, palanca(SDL_CONTROLLER_AXIS_LEFTX, 0)},
             {1780, boton(SDL_CONTROLLER_BUTTON_BACK, true)},
             {1782, boton(SDL_CONTROLLER_BUTTON_BACK, false)}},
            "2 enter down\n4 enter up\n1660 right down\n1700 right up\n1710 space down\n"
            "1716 space up\n1730 left down\n1760 left up\n1780 esc down\n1782 esc up\n",
            2400, 0);
}

#else

// The D-pad and the stick move the sprite; a pad unplugged with a button held lets it go.
TEST_F(Mando, MueveElSpriteDeBrol2) {
    compara({{10, boton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)},
             {60, boton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)},
             {70, palanca(SDL_CONTROLLER_AXIS_LEFTX, 32767)},
             {90, palanca(SDL_CONTROLLER_AXIS_LEFTX, 8000)},  // still past the letting go
             {120, palanca(SDL_CONTROLLER_AXIS_LEFTX, 0)},
             {130, boton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)},
             {170, [this] { desenchufa(); }}},
            "10 down down\n60 down up\n70 right down\n120 right up\n130 left down\n"
            "170 left up\n",
            260, 124);
}

#endif

}  // namespace
