// brol1's start-up and its orderly exit: the five buffers, the introduction, the four level
// pictures in extended memory, the sprites, the first frame faded in, and the keyboard handler.
#include "brol1/brol1.h"

#include "brol1/teclado.h"
#include "graficos/graficos.h"
#include "pc/pc.h"

namespace {

constexpr const char* fondos[4] = {"1de1.pcx", "2de1.pcx", "3de1.pcx", "4de1.pcx"};
constexpr const char* ficheros_sprites[6] = {"frente.rub",  "izqu.rub",  "der.rub",
                                             "frented.rub", "izqud.rub", "derd.rub"};
constexpr uint16_t tam_guarda_dibujo = 5000;

uint8_t* toma(uint32_t n) {
    auto* bloque = static_cast<uint8_t*>(pc::toma_memoria(n));
    if (!bloque) {
        restaura_teclado();
        modgraf(3);
        pc::imprime("Me he quedado sin memoria, pedazo de capullo.");
        pc::termina(1);
    }
    return bloque;
}

// A sprite must fit the signed bytes of its header and the save area under it; one that does
// not would be drawn wrongly or overrun the area, so it is refused before the level starts.
void comprueba_sprite(const uint8_t* sprite, const char* fichero) {
    int ancho = int8_t(sprite[0]), alto = int8_t(sprite[1]);
    if (ancho >= 1 && alto >= 1 && ancho * alto + 2 <= tam_guarda_dibujo) return;
    restaura_teclado();
    modgraf(3);
    pc::imprime(
        "El dibujo %s no vale, capullo: ancho y alto de 1 a 127, y ancho por alto "
        "no m\xA0s de 4998.",
        fichero);
    pc::termina(1);
}

}  // namespace

void principal_brol1() {
    estado_juego e{};
    e.cursor_xms = 256000;
    e.pantalla_virtual = toma(64000);
    e.imagen_rayo = toma(540);
    e.guarda_dibujo = toma(tam_guarda_dibujo);
    e.guarda_rayo = toma(1000);
    e.fondo_xms = toma(64000);

    presentacion(e.pantalla_virtual);

    if (!test_xms()) {
        pc::imprime("mal test_xms");
        pc::termina(1);
    }
    e.handle = reserva_xms(250);
    if (e.handle == -1) pc::termina(1);
    for (int i = 0; i < 4; ++i) {
        carga_pcx(fondos[i], e.pantalla_virtual);
        base_a_xms(64000, e.pantalla_virtual, e.handle, int32_t(i) * 64000);
    }
    for (int fila = 0; fila < 180; ++fila) {
        e.imagen_rayo[3 * fila] = 130;
        e.imagen_rayo[3 * fila + 1] = 70;
        e.imagen_rayo[3 * fila + 2] = 130;
    }
    carga_pcx("brol1.pcx", e.pantalla_virtual);
    for (int i = 0; i < 6; ++i) {
        e.sprites[i] = lee_dgd(ficheros_sprites[i]);
        comprueba_sprite(e.sprites[i], ficheros_sprites[i]);
    }

    e.columna = 5;
    e.fila = 5;
    e.dibujo_actual = e.sprites[frente];
    pon_imagen_guarda(e.columna, e.fila, int8_t(e.dibujo_actual[0]), int8_t(e.dibujo_actual[1]),
                      e.dibujo_actual + 2, e.guarda_dibujo, e.pantalla_virtual);
    for (int i = 0; i < 256; ++i) remapea_color(uint8_t(i), 0, 0, 0);
    e.contador_rayo = 0;
    vuelca_pantalla(e.pantalla_virtual);
    fundido_entrada();
    e.teclas = instala_teclado();
    e.fila_xms = 200;
    juega(e);
}

void sale(estado_juego& e) {
    restaura_teclado();
    fundido();
    modgraf(3);
    libera_xms(e.handle);
    pc::libera_memoria(e.pantalla_virtual);
    pc::termina(0);
}
