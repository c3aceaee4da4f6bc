// The title sequence: a warning on the text screen, four pictures cut out of one PCX picture
// and shown one by one with fades, two of them sliding together, then the title screen fading
// in from white until a key.
#include <initializer_list>

#include "brol1/brol1.h"
#include "graficos/graficos.h"
#include "pc/pc.h"

namespace {

struct cuadro {
    uint16_t bloque;
    int16_t columna, fila, ancho, alto;  // where it is cut from
    int16_t columna_sola, fila_sola;     // where it is shown alone
    unsigned pausa;
};

constexpr cuadro cuadros[4] = {
    {16122, 0, 0, 130, 124, 95, 38, 2},
    {19559, 187, 40, 123, 159, 94, 40, 2},
    {1752, 0, 125, 50, 35, 135, 82, 1},
    {2966, 60, 125, 52, 57, 134, 71, 1},
};

// The pictures' own header bytes, read unsigned: pictures 1 and 2 are over 127 pixels.
void pon_dibujo(int16_t columna, int16_t fila, const uint8_t* dibujo, uint8_t* pantalla) {
    pon_imagen_recortada(columna, fila, dibujo[0], dibujo[1], dibujo + 2, pantalla);
}

}  // namespace

void presentacion(uint8_t* pantalla) {
    uint8_t* dibujos[4];
    for (int i = 0; i < 4; ++i) {
        dibujos[i] = static_cast<uint8_t*>(pc::toma_memoria(cuadros[i].bloque));
        if (!dibujos[i]) {
            pc::imprime(
                "\n \xAD"
                "Pero si no tienes memoria CAPULLO!");
            pc::termina(1);
        }
    }
    pc::imprime(
        "\n\n\n\n\n    Las Autoridades de ropa interior advierten que jugar \n"
        "    a este juego puede ser perjudicial para la HIGIENE.");
    pc::sleep(3);
    fundido();
    modgraf(19);
    for (int i = 0; i < 256; ++i) remapea_color(uint8_t(i), 0, 0, 0);
    carga_pcx("pres1.pcx", pantalla);
    for (int i = 0; i < 4; ++i) {
        const cuadro& c = cuadros[i];
        corta_imagen(dibujos[i], c.columna, c.fila, c.ancho, c.alto, pantalla);
    }
    for (int i : {1, 3, 0, 2}) {
        borra_pantalla(pantalla);
        pon_dibujo(cuadros[i].columna_sola, cuadros[i].fila_sola, dibujos[i], pantalla);
        vuelca_pantalla(pantalla);
        fundido_entrada();
        pc::sleep(cuadros[i].pausa);
        fundido();
    }
    borra_pantalla(pantalla);
    vuelca_pantalla(pantalla);

    // Picture 1 turned by 180 degrees, with the screen buffer as scratch space.
    uint8_t* pixeles = dibujos[0] + 2;
    for (int k = 0; k < 16120; ++k) pantalla[k] = pixeles[k];
    for (int k = 0; k < 16120; ++k) pixeles[k] = pantalla[16119 - k];
    borra_pantalla(pantalla);
    fundido_entrada();

    // The slide: picture 2 rises from the bottom as the turned picture 1 comes down over it.
    for (int16_t n = 159; n >= 1; --n) {
        pon_dibujo(84, int16_t(n + 39), dibujos[1], pantalla);
        pon_dibujo(84, int16_t(10 - n), dibujos[0], pantalla);
        vuelca_pantalla(pantalla);
        borra_pantalla(pantalla);
    }
    carga_pcx("pres2.pcx", pantalla);
    for (int i = 0; i < 256; ++i) remapea_color(uint8_t(i), 64, 64, 64);  // 64 shows as 0
    vuelca_pantalla(pantalla);
    efecto1();
    while (!pc::kbhit()) {
    }
    for (uint8_t* d : dibujos) pc::libera_memoria(d);
    fundido();
    borra_pantalla(pantalla);
}
