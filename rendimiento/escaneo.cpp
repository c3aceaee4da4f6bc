// The scan-out of one refresh into a window, as the window backend does it: the frame's palette
// indices through the DAC's colours and scaled to the window's 4:3 rectangle, beside a copy of
// the rectangle's bytes, at scale 3 (960 x 720) and at 1920 x 1080. Each figure is a ratio
// against its peer of the same run, so the figures hold on any host however fast.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/equipo/equipo.h"
#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"
#include "pc/presentacion/escalado.h"
#include "razones.h"

namespace {

constexpr size_t bytes_cuadro = 64000;

// A frame with every index in it, in no order the hardware could predict.
void prepara_maquina() {
    pc::ajustes_maquina conf;
    conf.eco = false;
    pc::arranca_maquina(conf, nullptr);
    pc::vga().fija_modo(0x13);
    uint8_t* cuadro = &pc::la_maquina().memoria[pc::mapa::video];
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < bytes_cuadro; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;  // xorshift32
        cuadro[i] = uint8_t(x >> 24);
    }
}

// A window's pixels, with the 4:3 rectangle the picture goes into.
struct ventana {
    ventana(int an, int al)
        : ancho(an), r(pc::rectangulo_4_3(an, al)), pixeles(size_t(an) * size_t(al)) {}
    uint32_t* rectangulo() { return pixeles.data() + size_t(r.y) * size_t(ancho) + size_t(r.x); }
    int ancho;
    pc::rectangulo r;
    std::vector<uint32_t> pixeles;
};

// The via measured must give what the plain one gives.
void comprueba_via() {
    const uint8_t* cuadro = &pc::la_maquina().memoria[pc::mapa::video];
    uint32_t tabla[256];
    pc::tabla_pixeles(pc::vga().dac, pc::formato_argb, tabla);
    const int tamanos[][2] = {{960, 720}, {1920, 1080}};
    for (const auto& t : tamanos) {
        ventana rapida(t[0], t[1]), plana(t[0], t[1]);
        pc::escalador().escala(cuadro, 320, 200, tabla, rapida.rectangulo(), rapida.ancho,
                               rapida.r.ancho, rapida.r.alto);
        pc::escalador(pc::via_escalado::plana)
            .escala(cuadro, 320, 200, tabla, plana.rectangulo(), plana.ancho, plana.r.ancho,
                    plana.r.alto);
        if (rapida.pixeles != plana.pixeles) {
            fprintf(stderr, "rendimiento_escaneo: the scaler's vias differ\n");
            std::abort();
        }
    }
}

// A backend's work for one refresh: the machine's picture, the backend's colour table from its
// DAC, then the scaling of the indices into the window.
template <int ancho, int alto>
void mide_escaneo(benchmark::State& estado) {
    ventana v(ancho, alto);
    pc::escalador escalador;
    pc::cuadro c;
    for (auto _ : estado) {
        pc::vga().escanea(pc::la_maquina().refresco, c);
        uint32_t tabla[256];
        pc::tabla_pixeles(c.dac, pc::formato_argb, tabla);
        escalador.escala(c.indices, c.ancho, c.alto, tabla, v.rectangulo(), v.ancho, v.r.ancho,
                         v.r.alto);
        benchmark::DoNotOptimize(v.pixeles.data());
        benchmark::ClobberMemory();
    }
}

// memcpy of as many bytes as the scan-out writes.
template <int ancho, int alto>
void mide_copia(benchmark::State& estado) {
    pc::rectangulo r = pc::rectangulo_4_3(ancho, alto);
    size_t bytes = size_t(r.ancho) * size_t(r.alto) * 4;
    std::vector<uint8_t> origen(bytes, 0x5A), copia(bytes);
    for (auto _ : estado) {
        benchmark::DoNotOptimize(origen.data());
        std::memcpy(copia.data(), origen.data(), bytes);
        benchmark::DoNotOptimize(copia.data());
        benchmark::ClobberMemory();
    }
}

void imprime_meta(const informe& i, int ancho, int alto, const char* medida, const char* par) {
    constexpr double meta = 2;
    double a = i.mediana(medida), b = i.mediana(par);
    if (a <= 0 || b <= 0) return;  // filtered out
    pc::rectangulo r = pc::rectangulo_4_3(ancho, alto);
    printf(
        "scan-out into a %d x %d window (DAC lookup and scaling to %d x %d) / copy of its %zu "
        "bytes: %.2f x (goal: at most %.0f x): %s\n",
        ancho, alto, r.ancho, r.alto, size_t(r.ancho) * size_t(r.alto) * 4, a / b, meta,
        a / b <= meta ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
    prepara_maquina();
    comprueba_via();
    informe i;
    if (!mide_todo(argc, argv,
                   {{"escaneo_960x720", mide_escaneo<960, 720>},
                    {"copia_960x720", mide_copia<960, 720>},
                    {"escaneo_1920x1080", mide_escaneo<1920, 1080>},
                    {"copia_1920x1080", mide_copia<1920, 1080>}},
                   i))
        return 1;
    imprime_meta(i, 960, 720, "escaneo_960x720", "copia_960x720");
    imprime_meta(i, 1920, 1080, "escaneo_1920x1080", "copia_1920x1080");
    pc::detiene_maquina();
    return 0;
}
