// What the machine hands out at each display refresh, and the seams to the host it runs on.
// Once a refresh the machine makes one picture, and the sound of the same stretch; sinks
// registered at start-up take them: the backend (a window, a web page or the headless runner)
// and the outputs (captures, recording, WAV). A sink turns indices into pixels of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/nucleo/entradas.h"
#include "pc/png.h"

namespace pc {

// The picture of one refresh as the VGA scans it out.
struct cuadro {
    int ancho = 0, alto = 0;           // 320 x 200 in mode 19, 640 x 400 the text screen
    const uint8_t* indices = nullptr;  // ancho x alto DAC indices, row-major; valid in the call
    uint8_t dac[256][3] = {};          // what each index shows: 6-bit components, mask applied
    int64_t refresco = 0;
    // Whether anything shown (video memory, the DAC, the mode, a cursor) may differ from the
    // last picture this sink was given; false only when it is the same for certain.
    bool cambiado = true;
};

// Where a host's 32-bit pixel keeps each 8-bit colour component: its shift, the low bits it
// drops, and the bits always set (an opaque alpha).
struct formato_pixel {
    int rojo, verde, azul;
    uint32_t fijo;
    int perdida_rojo = 0, perdida_verde = 0, perdida_azul = 0;
};
inline constexpr formato_pixel formato_argb{16, 8, 0, 0xFF000000u};  // 0xAARRGGBB
inline constexpr formato_pixel formato_rgba{0, 8, 16, 0xFF000000u};  // R, G, B, A in memory

// A picture's colours as 8-bit components, each 6-bit c as (c * 255 + 31) / 63.
void paleta_8bits(const uint8_t dac[256][3], uint8_t paleta[256][3]);
// A picture's colours as a host's pixels.
void tabla_pixeles(const uint8_t dac[256][3], const formato_pixel& f, uint32_t tabla[256]);

class sumidero {
  public:
    virtual ~sumidero() = default;
    // Whether refresh k's picture is wanted; a refresh nobody wants is not scanned out.
    virtual bool quiere_cuadro(int64_t k) const {
        (void)k;
        return false;
    }
    // The picture of a refresh that was wanted. False when the sink failed: the run ends,
    // with the reason from `error`.
    virtual bool toma_cuadro(const cuadro& c) {
        (void)c;
        return true;
    }
    // Whether it takes the sound; a machine that nobody listens to makes none.
    virtual bool quiere_sonido() const { return false; }
    // The speaker's next samples, 16-bit mono at 48000 a second, following on from the last.
    virtual bool toma_sonido(const int16_t* muestras, size_t n) {
        (void)muestras, (void)n;
        return true;
    }
    // The run is over (however it ended): a file is finished and takes its name.
    virtual bool completa() { return true; }
    // What went wrong, naming the file, after a false from any of the above.
    virtual std::string error() const { return ""; }
};

// A key as the host reports it, already in the keyboard's own terms (scan code set 1).
struct tecla_anfitrion {
    uint8_t codigo;
    bool extendida;
    bool pulsada;
};

// The backend: besides taking pictures and sound, it brings the host's input and keeps the
// machine in step with real time. As an input source, registered at start-up, it calls
// lee_raton at each refresh; then the machine hands the picture and the sound to every sink,
// then calls sincroniza, and after it recoge_eventos: a key that came during the wait reaches
// the machine before it makes the next refresh.
// The sound's queue ahead of the host's device over a run: its target, the range its smoothed
// level kept once settled, the resampling ratio reached (the device's clock against the machine's)
// and the times it ran dry. Nothing measured for a host that plays no sound.
struct figuras_sonido {
    bool medida = false;
    bool asentada = false;  // the range is known: the level came to its target
    double objetivo_ms = 0, minima_ms = 0, maxima_ms = 0, razon = 1;
    int64_t vacios = 0;
};

class anfitrion : public sumidero, public fuente_entradas {
  public:
    void entrega(int64_t k, receptor_entradas& r) final;
    void entrega_tras_espera(int64_t k, receptor_entradas& r) final;
    // Keys that reached the host since the last refresh. Returns false when the user closed
    // the window: the program then ends at once.
    virtual bool recoge_eventos(std::vector<tecla_anfitrion>& teclas) = 0;
    // Where the host's mouse is over the picture (0 to 1 across and down) and its buttons
    // (bit 0 left, 1 right, 2 middle); false when the host has no mouse to tell of.
    virtual bool lee_raton(double& x, double& y, uint8_t& botones) {
        (void)x, (void)y, (void)botones;
        return false;
    }
    // Called with the virtual time in nanoseconds since the machine started: a real-time
    // backend sleeps until the host clock has caught up; a headless one returns at once.
    virtual void sincroniza(int64_t virtual_ns) = 0;
    // The pictures it has shown, for --stats (a still one shown again counts too).
    virtual int64_t mostrados() const { return 0; }
    // How the pictures were paced on the host's display over the run, one line for --stats;
    // empty for a host with no display.
    virtual std::string figuras_presentacion() { return ""; }
    // The sound's queue on its way to the host's device, for --stats.
    virtual figuras_sonido sonido() const { return {}; }
    // The program has ended, leaving a message on the text screen that the last picture
    // showed: a backend with a window keeps it until the user lets it go, the host's `aviso`
    // (where a missing file was looked for, what is wrong with a damaged one) drawn under it.
    virtual void espera_al_final(const std::string& aviso) { (void)aviso; }
};

}  // namespace pc
