// The hotkeys' screenshot, GIF and WAV, each under a name of its own in one folder.
#include "pc/salidas/salidas_jugador.h"

#include <sys/stat.h>

#include <climits>
#include <ctime>

#include "pc/fichero_salida.h"
#include "pc/idioma.h"
#include "pc/nucleo/maquina.h"
#include "pc/salidas/captura.h"
#include "pc/salidas/cuadro_4_3.h"
#include "pc/salidas/grabacion.h"
#include "pc/salidas/wav.h"

namespace pc {

namespace {

constexpr int intentos = 100;  // names of one second: the program, the time, then -2, -3...
constexpr int ancho_gif = 640, alto_gif = 480;  // small files, each row twice or thrice

// lstat looks at the name itself, so a symbolic link counts as taken even when its target is gone.
// An lstat that fails for another reason also reads as a free name.
bool existe(const std::string& ruta) {
    struct stat st;
    return lstat(ruta.c_str(), &st) == 0;
}

}  // namespace

// Registered with the machine from its making to its end; a failure is kept for `revisa`,
// and the sink takes nothing more.
class salidas_jugador::grabacion_jugador final : public sumidero {
  public:
    grabacion_jugador(std::unique_ptr<sumidero> s, std::string ruta, bool cuatro_tercios = false)
        : s_(std::move(s)), ruta_(std::move(ruta)), cuatro_tercios_(cuatro_tercios) {
        registra_sumidero(this);
    }
    // After `acaba` this takes the same sink off a second time, so retira_sumidero must accept one
    // that is no longer registered.
    ~grabacion_jugador() override {
        if (hay_maquina()) retira_sumidero(this);
    }

    // Refusing frames after a failure also protects the mark: toma_cuadro assigns `fallida_`
    // without testing it, so a later frame that went well would clear it. The caller must
    // therefore ask here first.
    bool quiere_cuadro(int64_t k) const override { return !fallida_ && s_->quiere_cuadro(k); }
    bool toma_cuadro(const cuadro& c) override {
        if (!cuatro_tercios_) {
            fallida_ = !s_->toma_cuadro(c);
            // True even on failure: the machine is not told, and `revisa` finds the mark later.
            return true;
        }
        cuadro_propio grande = escala_cuadro(c, ancho_gif, alto_gif);
        cuadro v = grande.vista();
        v.cambiado = c.cambiado;
        fallida_ = !s_->toma_cuadro(v);
        return true;
    }
    bool quiere_sonido() const override { return s_->quiere_sonido(); }
    bool toma_sonido(const int16_t* muestras, size_t n) override {
        // quiere_sonido does not look at `fallida_`, so samples can still come after a failure;
        // they are dropped here.
        if (!fallida_) fallida_ = !s_->toma_sonido(muestras, n);
        return true;
    }
    // The machine's end of the run finishes nothing: the window does, and says so.
    bool completa() override { return true; }
    std::string error() const override { return s_->error(); }

    // Taken off the machine, and finished.
    bool acaba() {
        // Off the machine first, so that no frame or sample reaches a sink that is being closed.
        retira_sumidero(this);
        return s_->completa();
    }
    bool fallida() const { return fallida_; }
    const std::string& ruta() const { return ruta_; }

  private:
    std::unique_ptr<sumidero> s_;
    std::string ruta_;
    bool cuatro_tercios_;
    bool fallida_ = false;
};

salidas_jugador::salidas_jugador(std::string carpeta, std::string programa, bool cuatro_tercios)
    : carpeta_(std::move(carpeta)),
      programa_(std::move(programa)),
      cuatro_tercios_(cuatro_tercios) {}

// Defined here because deleting through unique_ptr needs the whole of grabacion_jugador, which the
// header only declares. Recordings still under way are dropped, not finished: call `completa`
// before.
salidas_jugador::~salidas_jugador() = default;

// PROGRAM-YYYY-MM-DD-HH-MM-SS.EXT, with -N before the extension from the second try on.
std::string salidas_jugador::nombre_libre(const char* extension, int intento) const {
    // The clock is read anew on each call, so a retry that crosses into the next second gets a new
    // base but keeps its try number. The time is local, so names can come round again when clocks
    // go back.
    time_t ahora = time(nullptr);
    tm local{};
    localtime_r(&ahora, &local);
    char fecha[32];
    strftime(fecha, sizeof fecha, "%Y-%m-%d-%H-%M-%S", &local);
    std::string base = carpeta_ + "/" + programa_ + "-" + fecha;
    // Try 0 gives PROGRAM-DATE.png, try 1 PROGRAM-DATE-2.png and the last, 99,
    // PROGRAM-DATE-100.png. The empty string means that none from `intento` on was free.
    for (; intento < intentos; ++intento) {
        std::string r = base;
        if (intento) r.append("-").append(std::to_string(intento + 1));
        r += extension;
        if (!existe(r)) return r;
    }
    return "";
}

std::string salidas_jugador::foto(const cuadro& c) {
    fallo_ = false;
    std::vector<uint8_t> png;
    cuadro_propio grande;
    if (cuatro_tercios_) {
        int ancho, alto;
        // The size is worked out from this frame, unlike the GIF's fixed 640 x 480.
        tamano_4_3(c, ancho, alto);
        grande = escala_cuadro(c, ancho, alto);
    }
    if (!codifica_png(cuatro_tercios_ ? grande.vista() : c, png))
        return falla(traduce("no screenshot: out of memory"));
    return guarda_foto(png, c.refresco);
}

std::string salidas_jugador::foto_vista(const uint32_t* pixeles, int ancho, int alto,
                                        int64_t refresco) {
    fallo_ = false;
    std::vector<uint8_t> png;
    // The pixels come as the window shows them, so `cuatro_tercios_` plays no part here.
    if (!codifica_png_color(ancho, alto, pixeles, png))
        return falla(traduce("no screenshot: out of memory"));
    return guarda_foto(png, refresco);
}

// Another file can take the name between the look and the write: then the next one.
std::string salidas_jugador::guarda_foto(const std::vector<uint8_t>& png, int64_t refresco) {
    std::string error;
    if (!crea_carpeta(carpeta_, error)) return falla(traduce("no screenshot: ") + error);
    for (int intento = 0; intento < intentos; ++intento) {
        // If the plain name is taken, try 0 already gives -2. Should another file take -2 before
        // the write, try 1 finds it there and gives -3.
        std::string ruta = nombre_libre(".png", intento);
        if (ruta.empty()) break;
        error.clear();
        if (escribe_fichero(ruta, png.data(), png.size(), error, false))
            return ultimo_ = ruta.substr(carpeta_.size() + 1),
                   traduce("screenshot of refresh ") + std::to_string(refresco) + ": " + ruta;
        // With no file under the name, the write failed for a reason another name would not cure.
        // With one there, the name was probably lost to another file, and the loop goes on.
        if (!existe(ruta)) return falla(traduce("no screenshot: ") + error);
    }
    return falla(traduce("no screenshot: every name of this second in ") + carpeta_ +
                 traduce(" is taken"));
}

std::string salidas_jugador::alterna_gif(int64_t refresco) {
    fallo_ = false;
    // A second press finishes the recording; `completa` empties `gif_`, so a third starts a new
    // one.
    if (gif_) return completa(gif_, traduce("GIF recording"));
    std::string error;
    if (!crea_carpeta(carpeta_, error)) return falla(traduce("no GIF recording: ") + error);
    std::string ruta = nombre_libre(".gif", 0);
    if (ruta.empty()) return falla(traduce("no GIF recording: every name of this second is taken"));
    auto g = crea_grabacion(ruta, refresco, INT64_MAX, error, false);
    if (!g) return falla(traduce("no GIF recording: ") + error);
    gif_ = std::make_unique<grabacion_jugador>(std::move(g), ruta, cuatro_tercios_);
    ultimo_ = ruta.substr(carpeta_.size() + 1);
    return traduce("GIF recording from refresh ") + std::to_string(refresco) + traduce(" into ") +
           ruta;
}

std::string salidas_jugador::alterna_wav() {
    fallo_ = false;
    if (wav_) return completa(wav_, traduce("WAV recording"));
    std::string error;
    if (!crea_carpeta(carpeta_, error)) return falla(traduce("no WAV recording: ") + error);
    std::string ruta = nombre_libre(".wav", 0);
    if (ruta.empty()) return falla(traduce("no WAV recording: every name of this second is taken"));
    // With false, a file that takes the name while the recording runs is kept, and the WAV fails
    // when it is finished.
    auto w = crea_wav(ruta, error, false);
    if (!w) return falla(traduce("no WAV recording: ") + error);
    wav_ = std::make_unique<grabacion_jugador>(std::move(w), ruta);
    ultimo_ = ruta.substr(carpeta_.size() + 1);
    return traduce("WAV recording into ") + ruta;
}

// Sets the mark and hands the line back, so a caller can fail and return in one expression. The
// public operations clear the mark as they begin.
std::string salidas_jugador::falla(std::string linea) {
    fallo_ = true;
    return linea;
}

std::string salidas_jugador::completa(std::unique_ptr<grabacion_jugador>& g, const char* que) {
    bool bien = g->acaba();
    // A sink can finish well and leave no file, which is told apart by looking for it and is not a
    // failure. The error is read before the reset destroys the sink that holds it.
    std::string r = !bien ? falla(que + std::string(traduce(" failed: ")) + g->error())
                    : existe(g->ruta())
                        ? que + std::string(traduce(" written: ")) + g->ruta()
                        : que + std::string(traduce(" stopped before it took anything"));
    g.reset();
    return r;
}

std::string salidas_jugador::revisa() {
    fallo_ = false;
    std::string r;
    auto mira = [&](std::unique_ptr<grabacion_jugador>& g, const char* que) {
        if (!g || !g->fallida()) return;
        if (!r.empty()) r += '\n';
        r += falla(que + std::string(traduce(" failed: ")) + g->error());
        // Dropped without `acaba`: the destructor takes it off the machine.
        g.reset();
    };
    mira(gif_, traduce("GIF recording"));
    mira(wav_, traduce("WAV recording"));
    return r;
}

std::string salidas_jugador::completa() {
    // Failed recordings are reported and removed first, so the loop finishes just the healthy
    // ones. A failed GIF and a good WAV give two lines, and fallo() is true.
    std::string r = revisa();
    bool fallo = fallo_;
    // Pointers to the members, so that the reset inside `completa` empties `gif_` and `wav_`
    // themselves.
    for (auto [g, que] :
         {std::pair{&gif_, traduce("GIF recording")}, std::pair{&wav_, traduce("WAV recording")}}) {
        if (!*g) continue;
        if (!r.empty()) r += '\n';
        r += completa(*g, que);
        fallo = fallo || fallo_;
    }
    fallo_ = fallo;
    return r;
}

}  // namespace pc
