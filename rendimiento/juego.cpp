// One frame of brol1's level, beside plain copies of the bytes that a frame moves: the sprite's
// rectangle out and in, the beam's, the scroll, the new row, the whole screen to video memory,
// and every 200th frame a picture out of extended memory. The retrace wait costs the host
// nothing (the machine's clock jumps to it), so the frame's host time is its own work.
//   rendimiento_juego [DATA_DIR]   (default: the build's datos/)
#include <cstring>
#include <filesystem>
#include <vector>

#include "brol1/brol1.h"
#include "graficos/graficos.h"
#include "pc/equipo/equipo.h"
#include "pc/nucleo/maquina.h"
#include "razones.h"

namespace {

estado_juego juego;
uint8_t teclas[6] = {0, 0, 0, 0, 1, 0};  // Space held: a shot every ten frames

void prepara(const std::filesystem::path& datos) {
    std::filesystem::current_path(datos);
    pc::ajustes_maquina conf;
    conf.eco = false;
    pc::arranca_maquina(conf, nullptr);
    modgraf(19);
    estado_juego& e = juego;
    auto toma = [](uint32_t n) { return static_cast<uint8_t*>(pc::toma_memoria(n)); };
    e.pantalla_virtual = toma(64000);
    e.imagen_rayo = toma(540);
    e.guarda_dibujo = toma(5000);
    e.guarda_rayo = toma(1000);
    e.fondo_xms = toma(64000);
    test_xms();
    e.handle = reserva_xms(250);
    for (int i = 0; i < 4; ++i) {
        carga_pcx((std::to_string(i + 1) + "de1.pcx").c_str(), e.pantalla_virtual);
        base_a_xms(64000, e.pantalla_virtual, e.handle, i * 64000);
    }
    for (int i = 0; i < 540; ++i) e.imagen_rayo[i] = i % 3 == 1 ? 70 : 130;
    carga_pcx("brol1.pcx", e.pantalla_virtual);
    const char* nombres[6] = {"frente.rub",  "izqu.rub",  "der.rub",
                              "frented.rub", "izqud.rub", "derd.rub"};
    for (int i = 0; i < 6; ++i) e.sprites[i] = lee_dgd(nombres[i]);
    e.columna = 150, e.fila = 101;
    e.dibujo_actual = e.sprites[frente];
    pon_imagen_guarda(e.columna, e.fila, e.dibujo_actual[0], e.dibujo_actual[1],
                      e.dibujo_actual + 2, e.guarda_dibujo, e.pantalla_virtual);
    e.cursor_xms = 256000;
    e.fila_xms = 200;
    e.teclas = teclas;
}

void cuadro(benchmark::State& estado) {
    for (auto _ : estado) {
        juega_cuadro(juego);
        benchmark::ClobberMemory();
    }
}

// The same bytes, copied between plain buffers: per frame the sprite's rectangle twice, the
// beam's half the frames twice, rows 0-198 down one, a row in, the screen out, and a 200th of
// a picture from extended memory.
void copias(benchmark::State& estado) {
    int ancho = juego.sprites[frente][0], alto = juego.sprites[frente][1];
    std::vector<uint8_t> pantalla(64000, 1), video(64000), fondo(256000, 2), sprite(5000, 3);
    size_t n = 0;
    for (auto _ : estado) {
        for (int y = 0; y < alto; ++y)
            std::memcpy(&pantalla[size_t((juego.fila + y) * 320 + juego.columna)],
                        &sprite[size_t(y * ancho)], size_t(ancho));
        if (n % 2)
            for (int y = 0; y < juego.fila; ++y)
                std::memcpy(&pantalla[size_t(y * 320 + 165)], &sprite[0], 3);
        std::memmove(&pantalla[320], &pantalla[0], 63680);
        if (n % 200 == 0) std::memcpy(&fondo[0], &fondo[64000], 64000);
        std::memcpy(&pantalla[0], &fondo[(n % 200) * 320], 320);
        for (int y = 0; y < alto; ++y)
            std::memcpy(&sprite[size_t(y * ancho)],
                        &pantalla[size_t((juego.fila + y) * 320 + juego.columna)], size_t(ancho));
        if (n % 2)
            for (int y = 0; y < juego.fila; ++y)
                std::memcpy(&sprite[0], &pantalla[size_t(y * 320 + 165)], 3);
        std::memcpy(video.data(), pantalla.data(), 64000);
        benchmark::DoNotOptimize(video.data());
        benchmark::ClobberMemory();
        ++n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path datos = std::filesystem::path(argv[0]).parent_path() / ".." / "datos";
    if (argc > 1 && argv[1][0] != '-') datos = argv[1], --argc, ++argv;
    prepara(std::filesystem::absolute(datos));
    informe i;
    if (!mide_todo(argc, argv, {{"cuadro", cuadro}, {"copias", copias}}, i)) return 1;
    imprime_razon(i, "one level frame / copies of the same bytes", "cuadro", "copias",
                  " (goal: within 2 x)");
    pc::detiene_maquina();
    return 0;
}
