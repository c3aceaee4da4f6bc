// Differential fuzz target: any bytes as a PCX file, through the library's decoder (each way it
// can go) and loaders, and through the plain ones they stand for (pcx_referencia.h). Any
// difference in what they leave aborts.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graficos/graficos.h"
#include "graficos/rle_pcx.h"
#include "objetivo.h"
#include "pc/dos/dos.h"
#include "pc/hardware/vga.h"
#include "pcx_referencia.h"

namespace {

// The pixels a decoder gives from `inicio`, then every byte the stream has left after them.
template <typename Decodifica>
std::vector<uint8_t> decodifica_desde(const char* nombre, long inicio, Decodifica&& decodifica) {
    std::vector<uint8_t> salida(64000);
    pc::fichero* f = pc::abre_fichero(nombre);
    if (!f) abort();
    pc::situa_fichero(f, inicio);
    decodifica(f, salida.data());
    for (int c; (c = pc::lee_caracter(f)) != -1;) salida.push_back(uint8_t(c));
    pc::cierra_fichero(f);
    return salida;
}

// Everything of the machine's that a loader can change, from the same start each time.
struct resultado {
    std::vector<uint8_t> pantalla, paleta, video, dac;
    int64_t tiempo = 0;
    uint64_t llamadas = 0;
    uint8_t modo = 0;
    std::string salida;
    int estado = -1;  // the exit status, if the loader ended the program
    bool operator==(const resultado&) const = default;
};

template <typename Carga>
resultado carga_con(Carga&& carga) {
    pc::maquina& m = pc::la_maquina();
    m.lejano.bloques.clear();
    m.cercano.bloques.clear();
    pc::dos().salida.clear();
    std::memset(&m.memoria[pc::mapa::video], 0x5A, 64000);
    std::memset(pc::vga().dac, 0, sizeof pc::vga().dac);
    std::memset(paleta_antigua, 0x33, 768);
    resultado r;
    r.pantalla.assign(64000, 0x77);
    int64_t antes = m.ahora;
    uint64_t llamadas = m.llamadas;
    try {
        carga(r.pantalla.data());
    } catch (const pc::fin_programa& fin) {
        r.estado = fin.estado;
    }
    pc::dos().cierra_ficheros();
    r.tiempo = m.ahora - antes;
    r.llamadas = m.llamadas - llamadas;
    r.paleta.assign(paleta_antigua, paleta_antigua + 768);
    r.video.assign(&m.memoria[pc::mapa::video], &m.memoria[pc::mapa::video] + 64000);
    r.dac.assign(&pc::vga().dac[0][0], &pc::vga().dac[0][0] + sizeof pc::vga().dac);
    r.modo = pc::vga().modo;
    r.salida = pc::dos().salida;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    entrada_fuzz entrada(datos, n);
    const char* nombre = entrada.nombre();
    for (long inicio : {0L, 128L}) {
        auto plano = decodifica_desde(nombre, inicio, [](pc::fichero* f, uint8_t* p) {
            decodifica_rle_pcx_referencia(f, p);
        });
        for (via_rle via : {via_rle::escalar, via_rle::sse2, via_rle::avx2}) {
            if (!hay_via_rle(via)) continue;
            auto ancho = decodifica_desde(
                nombre, inicio, [&](pc::fichero* f, uint8_t* p) { decodifica_rle_pcx(f, p, via); });
            if (ancho != plano) abort();
        }
    }
    if (!(carga_con([&](uint8_t* p) { carga_pcx(nombre, p); }) ==
          carga_con([&](uint8_t* p) { carga_pcx_referencia(nombre, p); })))
        abort();
    if (!(carga_con([&](uint8_t*) { pon_pcx(nombre); }) ==
          carga_con([&](uint8_t*) { pon_pcx_referencia(nombre); })))
        abort();
    return 0;
}
