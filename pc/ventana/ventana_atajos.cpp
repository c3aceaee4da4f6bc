// The window's hotkeys, dispatched from the table of hotkeys, and the title that tells the
// states they set and what they did.
#include <cstdio>

#include "pc/idioma.h"
#include "pc/ventana/crt.h"
#include "pc/ventana/escritorio.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

// Turns a key press into a hotkey's action: the scancode and modifiers are looked up in the table,
// and the action found changes a state or starts an output. What it did goes mostly through avisa,
// which writes a line on standard error, keeps a brief notice for two seconds and has pon_titulo
// rebuild the title from the states. The list of keys and the figures are a layer over the picture
// instead, thrown away and redrawn when its text changes. True means that the key was a hotkey,
// even if its action failed.
bool ventana_sdl::atajo(SDL_Scancode s, Uint16 mod) {
    tecla_atajo tecla;
    if (!tecla_de_atajo(s, tecla)) return false;
    // Left and right modifiers count alike, and the locks are left out: right Ctrl with Num Lock
    // on gives con_ctrl alone.
    uint8_t modificadores =
        uint8_t(((mod & KMOD_CTRL) ? con_ctrl : 0) | ((mod & KMOD_ALT) ? con_alt : 0) |
                ((mod & KMOD_SHIFT) ? con_mayusculas : 0));
    const pc::atajo* a = busca_atajo(tecla, modificadores);
    if (!a) return false;
    switch (a->accion) {
        case accion_atajo::pantalla_completa: {
            if (!alterna_pantalla_completa()) break;
            // Read again after the switch, so that the notice tells the state reached.
            bool completa = SDL_GetWindowFlags(ventana_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            avisa(completa ? traduce("fullscreen") : traduce("in a window"),
                  completa ? traduce("Fullscreen") : traduce("In a window"));
            break;
        }
        case accion_atajo::pausa: alterna_pausa(); break;
        case accion_atajo::rapido:
            // Already in fast forward, a press only changes the key remembered; toggling here
            // would turn it off.
            if (!estado_.rapido) alterna_rapido();
            tecla_rapido_ = s;
            break;
        case accion_atajo::gif: {
            std::string r = salidas_.alterna_gif(ultimo_.refresco + 1);
            // grabando_gif is asked after the toggle, so it tells whether this press began a
            // recording or ended one.
            avisa(r,
                  (salidas_.grabando_gif() ? traduce("Recording GIF ") : traduce("GIF saved: ")) +
                      salidas_.ultimo_fichero(),
                  salidas_.fallo());
            break;
        }
        case accion_atajo::foto: {
            // Nothing to take is a failure of its own; else the screenshot's says.
            bool fallo = ultimo_.vacio();
            std::string r = fallo  ? traduce("no screenshot: nothing is on screen yet")
                            : crt_ ? foto_crt(fallo)
                                   : salidas_.foto(ultimo_.vista());
            avisa(r, traduce("Screenshot saved: ") + salidas_.ultimo_fichero(),
                  fallo || salidas_.fallo());
            break;
        }
        case accion_atajo::wav: {
            std::string r = salidas_.alterna_wav();
            avisa(r,
                  (salidas_.grabando_wav() ? traduce("Recording WAV ") : traduce("WAV saved: ")) +
                      salidas_.ultimo_fichero(),
                  salidas_.fallo());
            break;
        }
        case accion_atajo::silencio:
            estado_.silencio = !estado_.silencio;
            // toma_sonido drops samples while muted, but those already queued would still be
            // heard.
            vacia_cola();
            renueva_lista();
            avisa(estado_.silencio ? traduce("muted") : traduce("sound on"),
                  estado_.silencio ? traduce("Muted") : traduce("Sound on"));
            break;
        case accion_atajo::lista:
        case accion_atajo::cifras: {
            // Both texts share one layer, joined by texto_lista, so changing either flag discards
            // it.
            bool& mostrado = a->accion == accion_atajo::lista ? lista_ : cifras_;
            mostrado = !mostrado;
            capa_lista_ = capa{};
            redibuja_ = true;
            dibuja();
            break;
        }
    }
    return true;
}

// The picture as the window shows it, at the size it is shown, scaled and through the look on
// the CPU (the GPU's is the same); the host's layers left out, as from any screenshot.
std::string ventana_sdl::foto_crt(bool& fallo) {
    int ancho = 0, alto = 0;
    tamano_dibujo(ancho, alto);
    rectangulo r = caja(ancho, alto);
    // This must come before the buffer is made: a negative side turned into size_t would ask for
    // an enormous one.
    if (r.ancho <= 0 || r.alto <= 0)
        return fallo = true, traduce("no screenshot: the window shows no picture");
    // The buffer holds the picture's rectangle without the window around it, so its rows are
    // exactly r.ancho pixels apart; that is why the width is passed twice below.
    std::vector<uint32_t> pixeles(size_t(r.ancho) * size_t(r.alto));
    uint32_t tabla[256];
    tabla_pixeles(ultimo_.dac, formato_argb, tabla);
    escalador_.escala(ultimo_.indices.data(), ultimo_.ancho, ultimo_.alto, tabla, pixeles.data(),
                      r.ancho, r.ancho, r.alto);
    aplica_crt(pixeles.data(), r.ancho, r.ancho, r.alto);
    return salidas_.foto_vista(pixeles.data(), r.ancho, r.alto, ultimo_.refresco);
}

// The layer is discarded even while hidden, so that it does not come back later with an old text;
// only the redrawing depends on its being shown.
void ventana_sdl::renueva_lista() {
    capa_lista_ = capa{};
    if (!muestra_capa()) return;
    redibuja_ = true;
    dibuja();
}

// The figures come first, then the list of keys; with both off the text is empty. It states the
// mute, so a change of estado_.silencio has to be followed by renueva_lista.
std::string ventana_sdl::texto_lista() const {
    std::string t = cifras_ ? texto_cifras_ : "";
    if (!lista_) return t;
    if (!t.empty()) t += "\n";
    t += traduce("Keys of the window (F1 hides this):\n");
    for (const linea_atajo& l : lineas_atajos()) t += l.teclas + ": " + l.ayuda + "\n";
    t += traduce("Scale ") + std::to_string(escala_) + traduce(", volume ") +
         std::to_string(volumen_) + "%, " +
         (estado_.silencio ? traduce("muted") : traduce("sound on"));
    return t;
}

// Writes `t` only when it returns true. A hotkey on another key needs a case here as well as its
// entry in the table.
bool ventana_sdl::tecla_de_atajo(SDL_Scancode s, tecla_atajo& t) {
    switch (s) {
        case SDL_SCANCODE_F1: t = tecla_atajo::f1; return true;
        case SDL_SCANCODE_F5: t = tecla_atajo::f5; return true;
        case SDL_SCANCODE_F6: t = tecla_atajo::f6; return true;
        case SDL_SCANCODE_F8: t = tecla_atajo::f8; return true;
        case SDL_SCANCODE_F11: t = tecla_atajo::f11; return true;
        case SDL_SCANCODE_F12: t = tecla_atajo::f12; return true;
        case SDL_SCANCODE_PAUSE: t = tecla_atajo::pausa; return true;
        case SDL_SCANCODE_RETURN: t = tecla_atajo::intro; return true;
        default: return false;
    }
}

void ventana_sdl::alterna_pausa() {
    estado_.pausa = !estado_.pausa;
    vacia_cola();
    // There is no device until toma_sonido meets a sample other than zero, and it opens none
    // during a pause, so a new device cannot start playing in the middle of one.
    if (audio_) audio_->pausa(estado_.pausa);
    ritmo_.reinicia();
    // Pausing gives an empty notice because pon_titulo shows the pause for as long as it lasts.
    avisa(estado_.pausa ? traduce("paused") : traduce("resumed"),
          estado_.pausa ? "" : traduce("Resumed"));
}

// Emptying the queue also restarts its rate control and the count of samples towards a settled
// level, as no sound is queued during fast forward.
void ventana_sdl::alterna_rapido() {
    estado_.rapido = !estado_.rapido;
    if (gpu_) gpu_->pon_rapido(estado_.rapido);
    vacia_cola();
    avisa(estado_.rapido ? traduce("fast forward") : traduce("normal speed"), "");
}

bool ventana_sdl::alterna_pantalla_completa() {
    bool completa = SDL_GetWindowFlags(ventana_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Only entering asks for a window manager; leaving is tried without one.
    if (!completa && !hay_gestor_ventanas(ventana_)) {
        fprintf(stderr,
                traduce("%s: fullscreen needs a window manager, and none runs on this display\n"),
                titulo_.c_str());
        return false;
    }
    return SDL_SetWindowFullscreen(ventana_, completa ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

void ventana_sdl::avisa(const std::string& linea, const std::string& breve, bool fallo) {
    // An empty line leaves the title as it was too, so a caller that has changed a state shown
    // there must pass some text.
    if (linea.empty()) return;
    fprintf(stderr, "%s: %s\n", titulo_.c_str(), linea.c_str());
    if (fallo)
        estado_.aviso = traduce("Error: see the console");
    else
        estado_.aviso = breve;
    // No timer removes the notice: it goes at the first pon_titulo after this time.
    estado_.aviso_hasta = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    pon_titulo();
}

void ventana_sdl::pon_titulo() {
    std::string t = titulo_;
    // ASCII, in every language: SDL sets no UTF-8 title on X11 under the C locale.
    auto anade = [&](const std::string& parte) { t += " - " + parte; };
    if (estado_.final) anade(traduce("Press a key to close"));
    if (estado_.pausa) anade(traduce("Paused: Pause to resume"));
    if (estado_.rapido) anade(traduce("Fast forward"));
    if (estado_.silencio) anade(traduce("Muted"));
    if (salidas_.grabando_gif()) anade(traduce("Recording GIF"));
    if (salidas_.grabando_wav()) anade(traduce("Recording WAV"));
    // A notice that the title already contains is not repeated: after muting, " - Muted" is there
    // from the state, so the notice "Muted" adds nothing.
    if (!estado_.aviso.empty() && std::chrono::steady_clock::now() < estado_.aviso_hasta &&
        t.find(estado_.aviso) == std::string::npos)
        anade(estado_.aviso);
    // SDL is called only when the text differs from the last one set, so rebuilding the title
    // often costs little.
    if (t != titulo_puesto_) SDL_SetWindowTitle(ventana_, t.c_str());
    titulo_puesto_ = t;
}

bool ventana_sdl::completa() {
    std::string r = salidas_.completa();
    // A failure is told by the notice alone; the result is true either way.
    avisa(r, "", salidas_.fallo());
    return true;
}

}  // namespace pc
