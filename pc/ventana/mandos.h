// Gamepads, through SDL's game controller interface: each button and each direction of the
// left stick is a source of a PC key, as the settings map them; pads come and go as they are
// plugged in and out.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "pc/configuracion/configuracion.h"
#include "pc/entradas/teclas_unidas.h"

namespace pc {

class mandos {
  public:
    explicit mandos(const mapa_mando& mapa) : mapa_(mapa) {}
    ~mandos();
    mandos(const mandos&) = delete;
    mandos& operator=(const mandos&) = delete;

    // Takes a gamepad's event: the keys it presses or lets go reach `salida` through
    // `unidas`; with `pulsa` false, presses are dropped (the machine is paused). An unplugged
    // pad lets go of all it held. Returns whether a button went down.
    bool atiende(const SDL_Event& e, teclas_unidas& unidas, bool pulsa,
                 std::vector<tecla_anfitrion>& salida);

  private:
    void entrada(SDL_JoystickID pad, size_t boton, bool abajo, teclas_unidas& unidas, bool pulsa,
                 std::vector<tecla_anfitrion>& salida);
    mapa_mando mapa_;
    std::map<SDL_JoystickID, SDL_GameController*> abiertos_;
};

}  // namespace pc
