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

// The scan-out must give what the plain loop gives, at every length and alignment (the tails).
void comprueba_igualdad() {
    const uint8_t* cuadro = &pc::la_maquina().memoria[0xA0000];
    uint32_t tabla[256];
    pc::tabla_colores(tabla);
    std::vector<uint32_t> esperada(bytes_cuadro);
    escanea_ingenuo(cuadro, bytes_cuadro, tabla, esperada.data());
    pc::imagen_host imagen;
    pc::vga_escanea(imagen);
    bool igual = imagen.ancho == 320 && imagen.alto == 200 && imagen.pixeles == esperada;
    std::vector<uint32_t> a(80), b(80);
    for (size_t desde = 0; desde < 16 && igual; ++desde) {
        for (size_t n = 0; n <= 64 && igual; ++n) {
            std::fill(a.begin(), a.end(), 0x12345678u);
            std::fill(b.begin(), b.end(), 0x12345678u);
            pc::escanea_a_color(cuadro + desde, n, tabla, a.data() + desde);
            escanea_ingenuo(cuadro + desde, n, tabla, b.data() + desde);
            igual = a == b;
        }
    }
    if (!igual) {
        fprintf(stderr, "rendimiento_escaneo: the scan-out differs from the plain loop\n");
        std::abort();
    }
}

void mide_escaneo(benchmark::State& estado) {
    pc::imagen_host imagen;
    for (auto _ : estado) {
        pc::vga_escanea(imagen);
        benchmark::DoNotOptimize(imagen.pixeles.data());
        benchmark::ClobberMemory();
    }
}

void mide_bucle_ingenuo(benchmark::State& estado) {
    const uint8_t* cuadro = &pc::la_maquina().memoria[0xA0000];
    std::vector<uint32_t> imagen(bytes_cuadro);
    for (auto _ : estado) {
        uint32_t tabla[256];
        pc::tabla_colores(tabla);
        escanea_ingenuo(cuadro, bytes_cuadro, tabla, imagen.data());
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
    pc::imagen_host imagen;
    pc::vga_escanea(imagen);
    std::vector<uint32_t> copia(bytes_cuadro);
    for (auto _ : estado) {
        benchmark::DoNotOptimize(imagen.pixeles.data());
        std::memcpy(copia.data(), imagen.pixeles.data(), bytes_cuadro * 4);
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

// Keeps every repetition's time, for the ratios, and shows the console only the medians.
class informe final : public benchmark::ConsoleReporter {
  public:
    informe() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& corridas) override {
        std::vector<Run> mostradas;
        for (const Run& r : corridas) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                tiempos_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            if (r.repetitions <= 1 || r.aggregate_name == "median") mostradas.push_back(r);
        }
        if (!mostradas.empty()) ConsoleReporter::ReportRuns(mostradas);
    }

    // The median repetition: one preempted by the rest of the host does not move it.
    double mediana(const std::string& nombre) const {
        auto it = tiempos_.find(nombre);
        if (it == tiempos_.end() || it->second.empty()) return 0;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        size_t m = t.size() / 2;
        return t.size() % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
    }

  private:
    std::map<std::string, std::vector<double>> tiempos_;
};

void imprime_razon(const informe& i, const char* texto, const char* medida, const char* par,
                   const char* meta) {
    double a = i.mediana(medida), b = i.mediana(par);
    if (a <= 0 || b <= 0) return;  // filtered out
    printf("%s: %.2f x%s\n", texto, a / b, meta);
}

}  // namespace

int main(int argc, char** argv) {
    prepara_maquina();
    comprueba_igualdad();

    // CPU time, and repetitions interleaved at random: a build running beside the benchmark
    // then slows each figure and its peer alike.
    std::vector<char*> args(argv, argv + argc);
    std::string intercalado = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, intercalado.data());
    int n = int(args.size());
    struct medida {
        const char* nombre;
        void (*funcion)(benchmark::State&);
    };
    for (medida m :
         {medida{"escaneo", mide_escaneo}, medida{"bucle_ingenuo", mide_bucle_ingenuo},
          medida{"copia_cuadro", mide_copia_cuadro}, medida{"copia_imagen", mide_copia_imagen},
          medida{"llenado_imagen", mide_llenado_imagen}})
        benchmark::RegisterBenchmark(m.nombre, m.funcion)->Repetitions(9)->MinTime(0.05);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    informe i;
    benchmark::RunSpecifiedBenchmarks(&i);
    benchmark::Shutdown();

    printf("\n");
    imprime_razon(i, "scan-out / copy of the 64000 frame bytes", "escaneo", "copia_cuadro",
                  " (goal: within 3 x)");
    imprime_razon(i, "scan-out / copy of the 256000-byte host picture", "escaneo", "copia_imagen",
                  "");
    imprime_razon(i, "writing the host picture alone (memset) / copy of the 64000 frame bytes",
                  "llenado_imagen", "copia_cuadro", " (the floor for any scan-out)");
    imprime_razon(i, "scan-out / the same through a plain loop", "escaneo", "bucle_ingenuo", "");
    pc::detiene_maquina();
    return 0;
}
