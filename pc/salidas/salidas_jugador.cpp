#include "pc/salidas/salidas_jugador.h"

#include <sys/stat.h>

#include <climits>
#include <ctime>

#include "pc/fichero_salida.h"
#include "pc/salidas/captura.h"
#include "pc/salidas/grabacion.h"
#include "pc/salidas/wav.h"

namespace pc {

namespace {

constexpr int intentos = 100;  // names of one second: the program, the time, then -2, -3...

bool existe(const std::string& ruta) {
    struct stat st;
    return lstat(ruta.c_str(), &st) == 0;
}

}  // namespace

salidas_jugador::salidas_jugador(std::string carpeta, std::string programa)
    : carpeta_(std::move(carpeta)), programa_(std::move(programa)) {}

// PROGRAM-YYYY-MM-DD-HH-MM-SS.EXT, with -N before the extension from the second try on.
std::string salidas_jugador::nombre_libre(const char* extension, int intento) const {
    time_t ahora = time(nullptr);
    tm local{};
    localtime_r(&ahora, &local);
    char fecha[32];
    strftime(fecha, sizeof fecha, "%Y-%m-%d-%H-%M-%S", &local);
    std::string base = carpeta_ + "/" + programa_ + "-" + fecha;
    for (; intento < intentos; ++intento) {
        std::string r = base;
        if (intento) r.append("-").append(std::to_string(intento + 1));
        r += extension;
        if (!existe(r)) return r;
    }
    return "";
}

std::string salidas_jugador::foto(const cuadro& c) {
    std::string error;
    if (!crea_carpeta(carpeta_, error)) return "no screenshot: " + error;
    std::vector<uint8_t> png;
    if (!codifica_png(c, png)) return "no screenshot: out of memory";
    // Another file can take the name between the look and the write: then the next one.
    for (int intento = 0; intento < intentos; ++intento) {
        std::string ruta = nombre_libre(".png", intento);
        if (ruta.empty()) break;
        error.clear();
        if (escribe_fichero(ruta, png.data(), png.size(), error, false))
            return "screenshot of refresh " + std::to_string(c.refresco) + ": " + ruta;
        if (!existe(ruta)) return "no screenshot: " + error;
    }
    return "no screenshot: every name of this second in " + carpeta_ + " is taken";
}

std::string salidas_jugador::alterna_gif(int64_t refresco) {
    if (gif_) return termina(gif_, ruta_gif_, "GIF recording");
    std::string error;
    if (!crea_carpeta(carpeta_, error)) return "no GIF recording: " + error;
    ruta_gif_ = nombre_libre(".gif", 0);
    if (ruta_gif_.empty()) return "no GIF recording: every name of this second is taken";
    gif_ = crea_grabacion(ruta_gif_, refresco, INT64_MAX, error, false);
    if (!gif_) return "no GIF recording: " + error;
    return "GIF recording from refresh " + std::to_string(refresco) + " into " + ruta_gif_;
}

std::string salidas_jugador::alterna_wav() {
    if (wav_) return termina(wav_, ruta_wav_, "WAV recording");
    std::string error;
    if (!crea_carpeta(carpeta_, error)) return "no WAV recording: " + error;
    ruta_wav_ = nombre_libre(".wav", 0);
    if (ruta_wav_.empty()) return "no WAV recording: every name of this second is taken";
    wav_ = crea_wav(ruta_wav_, error, false);
    if (!wav_) return "no WAV recording: " + error;
    return "WAV recording into " + ruta_wav_;
}

std::string salidas_jugador::termina(std::unique_ptr<sumidero>& s, const std::string& ruta,
                                     const char* que) {
    bool bien = s->termina();
    std::string r = !bien          ? std::string(que) + " failed: " + s->error()
                    : existe(ruta) ? std::string(que) + " written: " + ruta
                                   : std::string(que) + " stopped before it took anything";
    s.reset();
    return r;
}

std::string salidas_jugador::toma_cuadro(const cuadro& c) {
    if (!gif_ || !gif_->quiere_cuadro(c.refresco) || gif_->toma_cuadro(c)) return "";
    std::string r = "GIF recording failed: " + gif_->error();
    gif_.reset();
    return r;
}

std::string salidas_jugador::toma_sonido(const int16_t* muestras, size_t n) {
    if (!wav_ || wav_->toma_sonido(muestras, n)) return "";
    std::string r = "WAV recording failed: " + wav_->error();
    wav_.reset();
    return r;
}

std::string salidas_jugador::termina() {
    std::string r;
    if (gif_) r = termina(gif_, ruta_gif_, "GIF recording");
    if (wav_) {
        if (!r.empty()) r += '\n';
        r += termina(wav_, ruta_wav_, "WAV recording");
    }
    return r;
}

}  // namespace pc
