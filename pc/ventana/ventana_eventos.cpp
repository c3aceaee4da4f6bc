// The window's events: keys, the mouse and gamepads to the machine, the window's own events,
// the pause's wait, and the end screen's.
#include <algorithm>

#include "pc/senales.h"
#include "pc/ventana/pantalla.h"
#include "pc/ventana/teclas_sdl.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

// Turns SDL's events into key changes for the machine and into window state. recoge_eventos()
// drains the queue through atiende(), whose false, on closing, ends the run. Keyboard and gamepads
// both go through unidas_, which fills `teclas`, while mouse events only update fields that
// lee_raton() reads later. The end screen has its own loop, which passes nothing to the machine.
bool ventana_sdl::recoge_eventos(std::vector<tecla_anfitrion>& teclas) {
    std::string r = salidas_.revisa();
    avisa(r, "", salidas_.fallo());
    renueva_cifras();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!atiende(e, teclas)) return false;
    // The wait ends every 100 ms even without an event, so that a signal is noticed and the title
    // renewed.
    while (estado_.pausa && !senal_recibida()) {
        pon_titulo();
        if (SDL_WaitEventTimeout(&e, 100) && !atiende(e, teclas)) return false;
    }
    pon_titulo();
    return true;
}

bool ventana_sdl::lee_raton(double& x, double& y, uint8_t& botones) {
    // No mouse event has come yet (-1), or no picture has been placed, and its zero width would be
    // a divisor below.
    if (raton_x_ < 0 || rect_.ancho <= 0) return false;
    int ventana_ancho, ventana_alto, superficie_ancho = 0, superficie_alto = 0;
    SDL_GetWindowSize(ventana_, &ventana_ancho, &ventana_alto);
    tamano_dibujo(superficie_ancho, superficie_alto);
    // The mouse comes in window units, rect_ in drawable pixels: at x 400 of an 800-wide window
    // drawn 1600 wide, px is 800.
    double px = double(raton_x_) * superficie_ancho / std::max(1, ventana_ancho);
    double py = double(raton_y_) * superficie_alto / std::max(1, ventana_alto);
    // Over the margins the nearest edge is given; staying below 1 keeps 0.9999 * 640 within column
    // 639.
    x = std::clamp((px - rect_.x) / rect_.ancho, 0.0, 0.9999);
    y = std::clamp((py - rect_.y) / rect_.alto, 0.0, 0.9999);
    // A click shorter than a refresh still shows for one refresh.
    botones = uint8_t(botones_ | pulsados_);
    pulsados_ = 0;
    return true;
}

void ventana_sdl::espera_al_final(const std::string& aviso) {
    estado_ = estados{};
    estado_.final = true;
    if (gpu_) gpu_->pon_rapido(false);
    pon_titulo();
    aviso_ = dibuja_aviso(ultimo_.ancho, ultimo_.alto, aviso);
    if (!aviso_.vacia()) dibuja();
    std::vector<tecla_anfitrion> ninguna;
    SDL_Event e;
    while (!senal_recibida()) {
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        switch (e.type) {
            case SDL_QUIT: comprueba_pantalla(ventana_); return;
            case SDL_MOUSEBUTTONDOWN: return;
            case SDL_KEYDOWN:
                // A key still held from the program would otherwise dismiss the message at once.
                if (!e.key.repeat) return;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    entera_ = true;
                    dibuja();
                }
                break;
            default:
                if (mandos_.atiende(e, unidas_, false, ninguna)) return;
                break;
        }
    }
}

bool ventana_sdl::atiende(const SDL_Event& e, std::vector<tecla_anfitrion>& teclas) {
    switch (e.type) {
        case SDL_QUIT: comprueba_pantalla(ventana_); return false;
        case SDL_WINDOWEVENT:
            // Without the focus, SDL tells of no key or button let go: all are, now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                unidas_.suelta_todas(teclas);
                // Fast forward ends with its key's release, which would not arrive here.
                if (estado_.rapido) alterna_rapido();
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redibuja_ = entera_ = true;
                // Paused, no refresh comes to draw it; running on the CPU, redibuja_ leaves it to
                // toma_cuadro().
                if (estado_.pausa || gpu_) dibuja();
            }
            break;
        case SDL_MOUSEMOTION: raton_x_ = e.motion.x, raton_y_ = e.motion.y; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
            botones_ =
                e.type == SDL_MOUSEBUTTONDOWN ? uint8_t(botones_ | bit) : uint8_t(botones_ & ~bit);
            // Kept until lee_raton() takes it: pressed and released between two reads, the left
            // button leaves botones_ at 0 but still reads as 1.
            if (e.type == SDL_MOUSEBUTTONDOWN) pulsados_ = uint8_t(pulsados_ | bit);
            raton_x_ = e.button.x, raton_y_ = e.button.y;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // the PC keyboard repeats by itself
            SDL_Scancode s = e.key.keysym.scancode;
            if (e.type == SDL_KEYUP) {
                // Releases are handled before the pause is looked at, so a key let go while paused
                // does not stay down in the machine.
                if (s == tecla_rapido_ && estado_.rapido) alterna_rapido();
                unidas_.suelta(uint32_t(s), teclas);
                break;
            }
            // Hotkeys come first, so they work while paused; other presses are then dropped.
            if (atajo(s, e.key.keysym.mod) || estado_.pausa) break;
            if (const tecla_pc* t = tecla_mapeada(s)) unidas_.pulsa(uint32_t(s), *t, teclas);
            break;
        }
        default: mandos_.atiende(e, unidas_, !estado_.pausa, teclas); break;
    }
    return true;
}

// The map is applied once, so two keys can be swapped; the first matching entry wins. Keys are
// compared by address, so mapa_ must point at the same objects that tecla_de_sdl() returns.
const tecla_pc* ventana_sdl::tecla_mapeada(SDL_Scancode s) const {
    const tecla_pc* t = tecla_de_sdl(s);
    for (const auto& [de, a] : mapa_)
        if (de == t) return a;
    return t;
}

}  // namespace pc
