// The scan-out of one 320 x 200 frame through the DAC into the host picture, beside plain
// copies of the same bytes. Prints each figure as a ratio against its peer of the same run, so
// the figures hold on any host however fast.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pc/maquina.h"
#include "razones.h"

namespace {

constexpr size_t bytes_cuadro = 64000;

// A frame with every index in it, in no order the hardware could predict.
void prepara_maquina() {
    pc::configuracion conf;
    conf.sin_ventana = true;
    conf.eco = false;
    pc::arranca_maquina(conf, nullptr);
    pc::vga_fija_modo(0x13);
    uint8_t* cuadro = &pc::la_maquina().memoria[0xA0000];
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < bytes_cuadro; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;  // xorshift32
        cuadro[i] = uint8_t(x >> 24);
    }
}

void escanea_ingenuo(const uint8_t* indices, size_t n, const uint32_t tabla[256],
                     uint32_t* destino) {
    for (size_t i = 0; i < n; ++i) destino[i] = tabla[indices[i]];
}

// The scan-out: the refresh's picture made, then turned into host colours.
void escanea(std::vector<uint32_t>& imagen) {
    pc::cuadro c;
    pc::vga_cuadro(pc::la_maquina().refresco, c);
    uint32_t tabla[256];
    pc::tabla_argb(c.dac, tabla);
    imagen.resize(size_t(c.ancho) * size_t(c.alto));
    escanea_ingenuo(c.indices, imagen.size(), tabla, imagen.data());
}

void mide_escaneo(benchmark::State& estado) {
    std::vector<uint32_t> imagen;
    for (auto _ : estado) {
        escanea(imagen);
        benchmark::DoNotOptimize(imagen.data());
        benchmark::ClobberMemory();
    }
}

void mide_copia_cuadro(benchmark::State& estado) {
    const uint8_t* cuadro = &pc::la_maquina().memoria[0xA0000];
    std::vector<uint8_t> copia(bytes_cuadro);
    for (auto _ : estado) {
        benchmark::DoNotOptimize(cuadro);
        std::memcpy(copia.data(), cuadro, bytes_cuadro);
        benchmark::DoNotOptimize(copia.data());
        benchmark::ClobberMemory();
    }
}

void mide_copia_imagen(benchmark::State& estado) {
    std::vector<uint32_t> imagen;
    escanea(imagen);
    std::vector<uint32_t> copia(bytes_cuadro);
    for (auto _ : estado) {
        benchmark::DoNotOptimize(imagen.data());
        std::memcpy(copia.data(), imagen.data(), bytes_cuadro * 4);
        benchmark::DoNotOptimize(copia.data());
        benchmark::ClobberMemory();
    }
}

// Only writing the picture, with nothing read: no scan-out can be cheaper.
void mide_llenado_imagen(benchmark::State& estado) {
    std::vector<uint32_t> imagen(bytes_cuadro);
    uint8_t valor = 0;
    for (auto _ : estado) {
        std::memset(imagen.data(), ++valor, bytes_cuadro * 4);
        benchmark::DoNotOptimize(imagen.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    prepara_maquina();

    informe i;
    if (!mide_todo(argc, argv,
                   {{"escaneo", mide_escaneo},
                    {"copia_cuadro", mide_copia_cuadro},
                    {"copia_imagen", mide_copia_imagen},
                    {"llenado_imagen", mide_llenado_imagen}},
                   i))
        return 1;
    imprime_razon(i, "scan-out / copy of the 64000 frame bytes", "escaneo", "copia_cuadro",
                  " (goal: within 3 x)");
    imprime_razon(i, "scan-out / copy of the 256000-byte host picture", "escaneo", "copia_imagen",
                  "");
    imprime_razon(i, "writing the host picture alone (memset) / copy of the 64000 frame bytes",
                  "llenado_imagen", "copia_cuadro", " (the floor for any scan-out)");
    pc::detiene_maquina();
    return 0;
}
