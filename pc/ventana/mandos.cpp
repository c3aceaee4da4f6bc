// Gamepads through SDL's game controllers, each input a source of a PC key.
#include "pc/ventana/mandos.h"

namespace pc {

namespace {

// A stick direction presses past a third of its travel and lets go under a sixth of it, so
// that a stick held near the edge does not chatter.
constexpr int umbral_pulsa = 11000, umbral_suelta = 5500;

// The sources of keys: a host key is its scancode, below 65536; a pad's input is above.
uint32_t fuente(SDL_JoystickID pad, size_t boton) {
    return (uint32_t(pad) + 1) << 16 | uint32_t(boton);
}

}  // namespace

mandos::~mandos() {
    for (auto& [id, g] : abiertos_) SDL_GameControllerClose(g);
}

void mandos::entrada(SDL_JoystickID pad, size_t boton, bool abajo, teclas_unidas& unidas,
                     bool pulsa, std::vector<tecla_anfitrion>& salida) {
    if (boton >= n_botones_mando) return;
    if (!abajo)
        unidas.suelta(fuente(pad, boton), salida);
    else if (pulsa && mapa_[boton])
        unidas.pulsa(fuente(pad, boton), *mapa_[boton], salida);
}

bool mandos::atiende(const SDL_Event& e, teclas_unidas& unidas, bool pulsa,
                     std::vector<tecla_anfitrion>& salida) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* g = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g));
                if (!abiertos_.emplace(id, g).second) SDL_GameControllerClose(g);
            }
            return false;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_JoystickID id = e.cdevice.which;
            unidas.suelta_todas(salida, [&](uint32_t f) { return f >> 16 == uint32_t(id) + 1; });
            if (auto a = abiertos_.find(id); a != abiertos_.end()) {
                SDL_GameControllerClose(a->second);
                abiertos_.erase(a);
            }
            return false;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            entrada(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, unidas,
                    pulsa, salida);
            return e.type == SDL_CONTROLLERBUTTONDOWN;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
                e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                return false;
            // stickup, stickdown, stickleft, stickright: the low and the high side of each axis.
            size_t bajo =
                primer_boton_palanca + (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 2 : 0);
            int v = e.caxis.value;
            for (size_t lado = 0; lado < 2; ++lado) {
                int hacia = lado ? v : -v;
                bool sostiene = unidas.sostiene(fuente(e.caxis.which, bajo + lado));
                if (!sostiene && hacia > umbral_pulsa)
                    entrada(e.caxis.which, bajo + lado, true, unidas, pulsa, salida);
                else if (sostiene && hacia < umbral_suelta)
                    entrada(e.caxis.which, bajo + lado, false, unidas, pulsa, salida);
            }
            return false;
        }
        default: return false;
    }
}

}  // namespace pc
