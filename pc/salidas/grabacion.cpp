// A recording of the refreshes as an animated GIF. GIF counts time in hundredths of a second
// and browsers slow down frames shorter than two, so a frame is kept at least that long: a
// newer picture that comes sooner replaces the one waiting. Identical pictures in a row make
// one longer frame; one longer than a frame's 16-bit delay holds goes on in frames of a single
// unchanged pixel, so the recording lasts as long as the run. Each frame is encoded on a pool
// of threads into blocks in memory, which are written in order.
#include "pc/salidas/grabacion.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include "pc/idioma.h"
#include "pc/nucleo/cuadro_propio.h"
#include "pc/nucleo/maquina.h"
#include "pc/salidas/captura.h"
#include "pc/salidas/gif.h"
#include "pc/salidas/sumidero_fichero.h"
#include "pc/salidas/taller.h"

namespace pc {

namespace {

constexpr int64_t max_retardo = 65535;  // hundredths of a second

int64_t centesimas(int64_t refresco) { return momento_refresco(refresco) / 10000000; }

// The picture at the recording's size: one of another size (the text screen in a recording
// that began in mode 19, say) is scaled to it by nearest pixel. Null when it is that size.
const uint8_t* escala(const cuadro_propio& im, int ancho, int alto, std::vector<uint8_t>& salida) {
    if (im.ancho == ancho && im.alto == alto) return nullptr;
    salida.resize(size_t(ancho) * size_t(alto));
    std::vector<int> columnas(static_cast<size_t>(ancho));
    for (int x = 0; x < ancho; ++x) columnas[size_t(x)] = x * im.ancho / ancho;
    for (int y = 0; y < alto; ++y) {
        const uint8_t* fila = im.indices.data() + size_t(y * im.alto / alto) * size_t(im.ancho);
        uint8_t* destino = &salida[size_t(y) * size_t(ancho)];
        for (int x = 0; x < ancho; ++x) destino[x] = fila[columnas[size_t(x)]];
    }
    return salida.data();
}

// Whether two pictures look the same at the recording's size.
bool mismo_cuadro(const cuadro_propio& a, const cuadro_propio& b, int ancho, int alto) {
    if (std::memcmp(a.dac, b.dac, sizeof a.dac)) return false;
    if (a.ancho == b.ancho && a.alto == b.alto) return a.indices == b.indices;
    std::vector<uint8_t> ea, eb;
    const uint8_t* pa = escala(a, ancho, alto, ea);
    const uint8_t* pb = escala(b, ancho, alto, eb);
    size_t n = size_t(ancho) * size_t(alto);
    return !std::memcmp(pa ? pa : a.indices.data(), pb ? pb : b.indices.data(), n);
}

// A frame waiting to be encoded: its picture and how long it shows.
struct cuadro_gif {
    int ancho = 0, alto = 0;  // the recording's
    cuadro_propio im;
    int64_t duracion = 0;  // hundredths of a second
};

// The frame's blocks: its image, and past a frame's longest delay, the same top left pixel
// drawn again to carry the rest of the time. The scaling is done here, off the machine's
// thread.
std::shared_ptr<bytes_gif> codifica(const cuadro_gif& c) {
    auto salida = std::make_shared<bytes_gif>();
    std::vector<uint8_t> escalados;
    const uint8_t* pixeles = escala(c.im, c.ancho, c.alto, escalados);
    if (!pixeles) pixeles = c.im.indices.data();
    // Each piece as long as a delay holds, but never leaving a last one of 1/100 s, which
    // browsers would show as 10.
    auto pieza = [](int64_t resto) {
        int64_t retardo = std::min(resto, max_retardo);
        return resto - retardo == 1 ? retardo - 1 : retardo;
    };
    int64_t resto = c.duracion, retardo = pieza(resto);
    uint8_t paleta[256][3];
    paleta_8bits(c.im.dac, paleta);
    anade_imagen_gif(*salida, c.ancho, c.alto, pixeles, int(retardo), paleta, 256);
    const uint8_t* color = paleta[pixeles[0]];
    const uint8_t un_color[2][3] = {{color[0], color[1], color[2]}, {0, 0, 0}};
    const uint8_t cero = 0;
    for (resto -= retardo; resto > 0; resto -= retardo) {
        retardo = pieza(resto);
        anade_imagen_gif(*salida, 1, 1, &cero, int(retardo), un_color, 2);
    }
    return salida;
}

class grabacion final : public sumidero_fichero {
  public:
    grabacion(int64_t desde, int64_t hasta, const std::string& programa)
        : sumidero_fichero("--record"),
          desde_(desde),
          hasta_(hasta),
          prefijo_(programa.empty() ? "" : programa + ": ") {}
    ~grabacion() override { taller_.espera(); }

    bool quiere_cuadro(int64_t k) const override { return k >= desde_ && k <= hasta_; }

    bool toma_cuadro(const cuadro& c) override {
        ultimo_ = c.refresco;
        if (!ancho_ && !empieza(c)) return abandona();
        int64_t ahora = centesimas(c.refresco);
        if (hay_pendiente_ && !c.cambiado) return true;  // the same picture goes on
        nueva_.copia(c);
        if (hay_pendiente_ && mismo_cuadro(nueva_, pendiente_, ancho_, alto_)) return true;
        if (hay_pendiente_ && ahora - desde_cs_ >= 2) {
            if (!escribe_pendiente(ahora)) return abandona();
        } else if (hay_pendiente_) {
            ahora = desde_cs_;  // too soon: this picture takes the waiting one's place
        }
        std::swap(pendiente_, nueva_);
        desde_cs_ = ahora;
        hay_pendiente_ = true;
        return true;
    }

    // A recording with no frame is no GIF: nothing is written.
    bool completa() override {
        if (!hay_pendiente_) {
            descarta();
            fprintf(stderr, traduce("%s--record: no refresh was recorded; %s not written\n"),
                    prefijo_.c_str(), nombre().c_str());
            return true;
        }
        if (!escribe_pendiente(centesimas(ultimo_ + 1)) || !escribe_todos()) return abandona();
        bytes_gif fin;
        anade_fin_gif(fin);
        return escribe(fin.data(), fin.size()) && cierra();
    }

  private:
    // The file's start, with the looping extension that browsers read.
    bool empieza(const cuadro& c) {
        ancho_ = c.ancho, alto_ = c.alto;
        bytes_gif cabecera;
        anade_cabecera_gif(cabecera, ancho_, alto_);
        return escribe(cabecera.data(), cabecera.size());
    }

    // The waiting picture, shown until `hasta_cs`, goes to the pool; the frames encoded so far
    // are written in order, and at most a few wait.
    bool escribe_pendiente(int64_t hasta_cs) {
        auto c = std::make_shared<cuadro_gif>();
        c->ancho = ancho_, c->alto = alto_, c->im = std::move(pendiente_);
        c->duracion = std::max<int64_t>(2, hasta_cs - desde_cs_);
        auto tarea = std::make_shared<std::packaged_task<std::shared_ptr<bytes_gif>()>>(
            [c] { return codifica(*c); });
        en_vuelo_.push_back(tarea->get_future());
        taller_.encarga([tarea] { (*tarea)(); });
        return escribe_hechos(en_vuelo_.size() > maximo_en_vuelo_);
    }

    // Writes the frames at the front that are ready; with `esperando`, waits for the first.
    bool escribe_hechos(bool esperando) {
        while (!en_vuelo_.empty()) {
            auto& primero = en_vuelo_.front();
            if (!esperando &&
                primero.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return true;
            std::shared_ptr<bytes_gif> bytes = primero.get();
            en_vuelo_.pop_front();
            esperando = false;
            if (!escribe(bytes->data(), bytes->size())) return false;
        }
        return true;
    }

    bool escribe_todos() {
        while (!en_vuelo_.empty())
            if (!escribe_hechos(true)) return false;
        return true;
    }

    // The frames under way are dropped with the file.
    bool abandona() {
        taller_.espera();
        en_vuelo_.clear();
        return falla(nombre() + traduce(": cannot write the GIF"));
    }

    int64_t desde_, hasta_;
    std::string prefijo_;  // the program's name and a colon, or nothing
    int64_t ultimo_ = 0;   // the last refresh recorded
    int ancho_ = 0, alto_ = 0;
    bool hay_pendiente_ = false;
    cuadro_propio pendiente_, nueva_;  // the picture waiting for its length; the next one
    int64_t desde_cs_ = 0;             // when it began, in hundredths of a second
    std::deque<std::future<std::shared_ptr<bytes_gif>>> en_vuelo_;  // handed to the pool, in order
    size_t maximo_en_vuelo_ = 2 * size_t(taller::hilos_utiles());
    taller taller_{taller::hilos_utiles(), maximo_en_vuelo_};
};

}  // namespace

std::unique_ptr<sumidero> crea_grabacion(const std::string& ruta, int64_t desde, int64_t hasta,
                                         std::string& error, bool reemplaza,
                                         const std::string& programa) {
    auto g = std::make_unique<grabacion>(desde, hasta, programa);
    if (!g->abre(ruta, error, reemplaza)) return nullptr;
    return g;
}

}  // namespace pc
