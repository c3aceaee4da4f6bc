// The one seam between the machine and the host it runs on. A backend is a window, a headless
// runner or (later) a web page; the machine calls it at each display refresh, in this order:
// recoge_eventos, then presenta (if quiere_imagen), then suena, then sincroniza.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// The picture of one refresh, scanned out through the DAC: 0xAARRGGBB pixels, row-major.
// 320 x 200 in mode 19, 640 x 400 for the text screen; both are shown with a 4:3 aspect.
struct imagen_host {
    int ancho = 0;
    int alto = 0;
    std::vector<uint32_t> pixeles;
};

// A key as the host reports it, already in the keyboard's own terms (scan code set 1).
struct tecla_host {
    uint8_t codigo;
    bool extendida;
    bool pulsada;
};

class anfitrion {
  public:
    virtual ~anfitrion() = default;
    // Keys that reached the host since the last refresh. Returns false when the user closed
    // the window: the program then ends at once.
    virtual bool recoge_eventos(std::vector<tecla_host>& teclas) = 0;
    // Where the host's mouse is over the picture (0 to 1 across and down) and its buttons
    // (bit 0 left, 1 right, 2 middle); false when the host has no mouse to tell of.
    virtual bool lee_raton(double& x, double& y, uint8_t& botones) {
        (void)x, (void)y, (void)botones;
        return false;
    }
    // Whether this refresh's picture is wanted (not while minimised, never headless).
    virtual bool quiere_imagen() const = 0;
    // Shows the picture; returns whether it was drawn.
    virtual bool presenta(const imagen_host& imagen) = 0;
    // Called with the virtual time in nanoseconds since the machine started: a real-time
    // backend sleeps until the host clock has caught up; a headless one returns at once.
    virtual void sincroniza(int64_t virtual_ns) = 0;
    // The speaker's next samples, 16-bit mono at 48000 a second, following on from the last
    // ones: those the clock has reached at each refresh, the rest when the run ends.
    virtual void suena(const int16_t* muestras, size_t n) { (void)muestras, (void)n; }
};

}  // namespace pc
