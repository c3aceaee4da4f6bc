// Decoding a 320 x 200 PCX with carga_pcx, beside SDL_image's PCX loader on the same files and
// beside the bound: opening the file, reading its bytes and copying 64000 of them. Once on the
// generated art, once on a noisy picture with few runs.
//   rendimiento_pcx [DATA_DIR]   (default: the build's datos/)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graficos/graficos.h"
#include "pc/equipo/equipo.h"
#include "pc/nucleo/maquina.h"
#include "razones.h"

namespace {

std::vector<std::string> arte;  // the generated pictures
std::string ruido;              // the noisy picture

// Every pixel different from the last: pixels below 0xC0 stand as themselves, the others as
// runs of one, so the decoder meets a run byte at about one pixel in four.
std::string escribe_ruido(const std::string& dir) {
    std::vector<uint8_t> f(128, 0);
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8;  // ZSoft, version 5, RLE, 8 bits
    f[8] = 319 & 0xFF, f[9] = 319 >> 8;       // the window: 0,0 to 319,199
    f[10] = 199;
    f[65] = 1;                             // one plane
    f[66] = 320 & 0xFF, f[67] = 320 >> 8;  // bytes per line
    f[68] = 1;                             // a colour palette
    uint32_t x = 88172645u;
    for (int i = 0; i < 64000; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        uint8_t v = uint8_t(x >> 24);
        if (v >= 0xC0) f.push_back(0xC1);
        f.push_back(v);
    }
    f.push_back(12);
    for (int i = 0; i < 768; ++i) f.push_back(uint8_t(i));
    std::string ruta = dir + "/ruido.pcx";
    FILE* s = fopen(ruta.c_str(), "wb");
    fwrite(f.data(), 1, f.size(), s);
    fclose(s);
    return ruta;
}

void con_carga_pcx(benchmark::State& estado, const std::vector<std::string>& ficheros) {
    std::vector<uint8_t> pantalla(64000);
    size_t i = 0;
    for (auto _ : estado) {
        carga_pcx(ficheros[i++ % ficheros.size()].c_str(), pantalla.data());
        benchmark::DoNotOptimize(pantalla.data());
        benchmark::ClobberMemory();
    }
}

void con_sdl_image(benchmark::State& estado, const std::vector<std::string>& ficheros) {
    size_t i = 0;
    for (auto _ : estado) {
        SDL_Surface* s =
            IMG_LoadPCX_RW(SDL_RWFromFile(ficheros[i++ % ficheros.size()].c_str(), "rb"));
        if (!s) {
            estado.SkipWithError(IMG_GetError());
            return;
        }
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
}

// No decoder can do less: open, read every byte, close, and put 64000 bytes in place.
void con_cota(benchmark::State& estado, const std::vector<std::string>& ficheros) {
    std::vector<uint8_t> pantalla(64000), bytes(1 << 17);
    size_t i = 0;
    for (auto _ : estado) {
        FILE* f = fopen(ficheros[i++ % ficheros.size()].c_str(), "rb");
        size_t n = fread(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        std::memcpy(pantalla.data(), bytes.data() + 128, std::min<size_t>(n, 64000));
        benchmark::DoNotOptimize(pantalla.data());
        benchmark::ClobberMemory();
    }
}

void carga_arte(benchmark::State& e) { con_carga_pcx(e, arte); }
void sdl_arte(benchmark::State& e) { con_sdl_image(e, arte); }
void cota_arte(benchmark::State& e) { con_cota(e, arte); }
void carga_ruido(benchmark::State& e) { con_carga_pcx(e, {ruido}); }
void sdl_ruido(benchmark::State& e) { con_sdl_image(e, {ruido}); }
void cota_ruido(benchmark::State& e) { con_cota(e, {ruido}); }

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path datos = std::filesystem::path(argv[0]).parent_path() / ".." / "datos";
    if (argc > 1 && argv[1][0] != '-') datos = argv[1], --argc, ++argv;
    for (const auto& e : std::filesystem::directory_iterator(datos))
        if (e.path().extension() == ".pcx") arte.push_back(e.path().string());
    if (arte.empty()) {
        fprintf(stderr, "rendimiento_pcx: no .pcx in %s (build the data first)\n", datos.c_str());
        return 1;
    }
    std::string dir = std::filesystem::temp_directory_path() / "rendimiento_pcx";
    std::filesystem::create_directories(dir);
    ruido = escribe_ruido(dir);
    pc::ajustes_maquina conf;
    conf.eco = false;
    pc::arranca_maquina(conf, nullptr);

    informe i;
    if (!mide_todo(argc, argv,
                   {{"carga_arte", carga_arte},
                    {"sdl_arte", sdl_arte},
                    {"cota_arte", cota_arte},
                    {"carga_ruido", carga_ruido},
                    {"sdl_ruido", sdl_ruido},
                    {"cota_ruido", cota_ruido}},
                   i))
        return 1;
    imprime_razon_meta(i, "SDL_image / carga_pcx on the art", "sdl_arte", "carga_arte", 3, true);
    imprime_razon_meta(i, "SDL_image / carga_pcx on noise", "sdl_ruido", "carga_ruido", 8, true);
    imprime_razon_meta(i, "carga_pcx / the bound on the art", "carga_arte", "cota_arte", 4, false);
    imprime_razon_meta(i, "carga_pcx / the bound on noise", "carga_ruido", "cota_ruido", 4, false);
    pc::detiene_maquina();
    std::filesystem::remove_all(dir);
    return 0;
}
