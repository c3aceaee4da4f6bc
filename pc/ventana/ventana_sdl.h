// The window backend's insides, over SDL2: one object that is the machine's host, whose parts
// are in files of their own: making the window (ventana.cpp), the host's events and the end
// screen (ventana_eventos.cpp), the hotkeys and the title (ventana_atajos.cpp), the sound
// (ventana_audio.cpp), the figures of each second (ventana_cifras.cpp), and the picture and its
// pacing (ventana_presenta.cpp), drawn on the CPU there or on the GPU by its own thread
// (hilo_gpu.h).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/configuracion/atajos.h"
#include "pc/configuracion/configuracion.h"
#include "pc/entradas/teclas_unidas.h"
#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/cuadro_propio.h"
#include "pc/nucleo/ritmo_real.h"
#include "pc/presentacion/cola_sonido.h"
#include "pc/presentacion/estadisticas.h"
#include "pc/salidas/salidas_jugador.h"
#include "pc/ventana/capa.h"
#include "pc/presentacion/escalado.h"
#include "pc/ventana/hilo_gpu.h"
#include "pc/ventana/mandos.h"
#include "pc/ventana/recientes.h"
#include "pc/ventana/salida_audio.h"

namespace pc {

// The window's state that the title tells, and what the hotkeys say in it for a while.
struct estados {
    bool pausa = false, rapido = false, silencio = false, final = false;
    std::string aviso;
    std::chrono::steady_clock::time_point aviso_hasta;
};

class ventana_sdl final : public anfitrion {
  public:
    // With a presenter, the window is drawn on the GPU; without, on the CPU.
    ventana_sdl(SDL_Window* w, const configuracion& conf, std::unique_ptr<presentador_gpu> gpu);

    ~ventana_sdl() override;

    // Paused, the machine waits here: its clock stands still and the host's CPU is idle until
    // an event comes.
    bool recoge_eventos(std::vector<tecla_anfitrion>& teclas) override;

    // The window's mouse over the picture, as a fraction of it, from where the last picture
    // went in the window.
    bool lee_raton(double& x, double& y, uint8_t& botones) override;

    bool quiere_cuadro(int64_t) const override { return visible(); }

    // The picture is kept (the screenshot's, and what a window uncovered while paused shows
    // again), then scaled on the CPU straight into the window's surface: cheap enough at 70
    // frames a second, and the same on a desktop, under Xvfb or over a remote display. A
    // picture the window already shows costs nothing: a still screen takes no CPU.
    bool toma_cuadro(const cuadro& c) override;

    int64_t mostrados() const override { return gpu_ ? gpu_->mostrados() : mostrados_; }

    std::string figuras_presentacion() override;

    bool quiere_sonido() const override { return true; }

    // The device plays from its own thread out of its queue, held about 20 ms ahead by the
    // queue's rate control, over a device period of 5 ms: a beep comes some 25 ms
    // after its picture, and neither clock outruns the other. It is opened at the first
    // sound: a program that never beeps never touches the host's audio. Paused, fast
    // forwarding or muted, nothing is queued; a WAV recording takes the machine's own samples.
    bool toma_sonido(const int16_t* muestras, size_t n) override;

    figuras_sonido sonido() const override;

    // Fast forward keeps no pace; after it, or after a pause, real time starts again from
    // where the machine is.
    void sincroniza(int64_t virtual_ns) override;

    bool completa() override;

    // The program's message stays on screen until a key, a click, a gamepad's button or the
    // window's closing.
    void espera_al_final(const std::string& aviso) override;

  private:
    static constexpr int64_t objetivo_cola = 960;  // 20 ms at 48 kHz

    bool visible() const {
        return !(SDL_GetWindowFlags(ventana_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    }

    // One host event; false when the user closed the window.
    bool atiende(const SDL_Event& e, std::vector<tecla_anfitrion>& teclas);

    // The PC key that a host key gives, through the key map.
    const tecla_pc* tecla_mapeada(SDL_Scancode s) const;

    // The host's keys, from the table of hotkeys: taken here, never passed to the machine.
    bool atajo(SDL_Scancode s, Uint16 mod);

    static bool tecla_de_atajo(SDL_Scancode s, tecla_atajo& t);

    void alterna_pausa();

    void alterna_rapido();

    // One line on standard error, and a word in the title for two seconds: `breve`, or a
    // pointer to the console when the line tells of a failure.
    void avisa(const std::string& linea, const std::string& breve = "", bool fallo = false);

    void pon_titulo();

    // The CRT look's screenshot: the picture as the window shows it; `fallo` set when there is
    // none to take.
    std::string foto_crt(bool& fallo);

    // What the host's layer over the picture tells: F11's figures, then F1's hotkeys and the
    // settings' values, as far as each is shown.
    std::string texto_lista() const;

    // Whether the host's layer is over the picture: F1's list, F11's figures or both.
    bool muestra_capa() const { return lista_ || cifras_; }

    // Draws the layer again, with the values it tells, when it is shown.
    void renueva_lista();

    // Once a second, the presentation's figures of that second: a line on standard error with
    // --stats, and the layer's text while F11 shows them.
    void renueva_cifras();

    void dibuja();

    // On the CPU: `imagen` scaled into the window, with `segunda` mixed in by `peso` (of 256)
    // when there is one, then the look and the host's layers over them.
    void dibuja_cpu(const cuadro_propio& imagen, const cuadro_propio* segunda, uint32_t peso);

    // Blending on the CPU: sleeps to each of the display's vsyncs before host time
    // `despierta_ns`, when the machine goes on, and draws what the pacer shows at each; then
    // to that time.
    void presenta_vsyncs(int64_t despierta_ns);
    void muestra_vsync(int64_t vsync_ns);

    // On the GPU: the host's layers handed to its thread, and the window drawn again.
    void dibuja_gpu();

    // The window's drawable size, and where the picture goes in it.
    void tamano_dibujo(int& ancho, int& alto);
    rectangulo caja(int ancho, int alto) const;

    // Empties the device's queue (pause, fast forward, mute): the rate control starts again.
    void vacia_cola();

    // A window surface of other than 32-bit pixels: the picture is drawn into one that is,
    // and SDL converts it.
    SDL_Surface* sombra(SDL_Surface* s);

    static void borra_margenes(SDL_Surface* s, const rectangulo& r);

    // X11 without a window manager has no fullscreen: asking for it there would do nothing.
    bool alterna_pantalla_completa();  // false when it cannot

    SDL_Window* ventana_;
    bool entero_;
    std::string titulo_, titulo_puesto_;
    int volumen_;
    int escala_;  // as the settings ask, for F1's list
    std::vector<std::pair<const tecla_pc*, const tecla_pc*>> mapa_;
    teclas_unidas unidas_;
    mandos mandos_;
    salidas_jugador salidas_;
    estados estado_;
    cuadro_propio ultimo_;  // the last picture the window was given
    capa aviso_;            // the host's text over it, on the end screen
    bool lista_ = false;    // F1's list of hotkeys over it
    bool cifras_ = false;   // F11's figures over it
    capa capa_lista_;       // the list or the figures, at the size the picture is shown
    std::unique_ptr<hilo_gpu> gpu_;
    bool crt_;
    escalador escalador_;
    uint32_t tabla_[256];
    SDL_Surface* sombra_ = nullptr;
    bool redibuja_ = true;
    // Whether the next picture pushes the whole window, margins and all, and the surface it
    // was last pushed from.
    bool entera_ = true;
    SDL_Surface* superficie_ = nullptr;
    int superficie_ancho_ = 0, superficie_alto_ = 0;
    SDL_Scancode tecla_rapido_ = SDL_SCANCODE_UNKNOWN;  // the key held for fast forward
    int64_t mostrados_ = 0;
    std::chrono::steady_clock::time_point dibujado_;
    rectangulo rect_{0, 0, 0, 0};
    int raton_x_ = -1, raton_y_ = -1;
    uint8_t botones_ = 0, pulsados_ = 0;
    ritmo_real ritmo_;
    int64_t origen_ritmo_ = 0;  // ritmo_'s origin as last handed to the pacer of the vsyncs
    // --pacing blend on the CPU: the display's vsyncs drawn from the machine's thread, on the
    // display mode's lattice, of the last refreshes held; what the last one drew.
    bool mezcla_cpu_ = false;
    ritmo ritmo_vsyncs_{modo_ritmo::mezcla};
    refrescos_recientes recientes_;
    int64_t periodo_vsync_ = 0, siguiente_vsync_ = 0;
    std::vector<uint32_t> segunda_;  // the later refresh, scaled to the box, to be mixed in
    uint32_t tabla_segunda_[256];
    uint64_t mostrado_[2] = {0, 0};
    uint32_t peso_mostrado_ = 0;
    // The figures a second and over the run; on the CPU each refresh is shown as it is drawn,
    // and when the last was is kept for them. On the GPU its thread keeps the vsyncs' figures.
    cifras_presentacion estadisticas_;
    int64_t presentado_ = -1, presentado_ns_ = 0;
    bool imprime_cifras_;  // --stats
    std::string texto_cifras_;
    std::chrono::steady_clock::time_point resumido_;  // the figures' last renewal
    std::unique_ptr<salida_audio> audio_;             // opened at the first sound
    bool sin_audio_ = false;
    std::vector<int16_t> volumen_muestras_;
    control_cola cola_{objetivo_cola};
    std::vector<int16_t> remuestreadas_;
    // The smoothed queue's range, in samples, over the sound once settled: from when, a second
    // or more after the sound started (or started again after a pause, mute or fast forward),
    // its level first came within a millisecond of the target.
    static constexpr int64_t asentado_muestras = control_cola::muestras_segundo;
    static constexpr double asentado_margen = 48;
    int64_t sonadas_ = 0;    // the machine's samples queued since
    bool asentada_ = false;  // since then
    bool sonado_ = false;    // any sound queued
    double cola_minima_ = 0, cola_maxima_ = 0;
    bool cola_medida_ = false;
};

}  // namespace pc
