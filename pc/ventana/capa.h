// The host's own texts over the picture (the end screen's hint): a layer at the picture's size,
// made by a pure function and laid over the scaled picture by whichever presenter shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// One value a pixel of the picture: 0 lets the picture show, 1 is the box, 2 the text.
struct capa {
    enum : uint8_t { transparente, fondo, letra };
    int ancho = 0, alto = 0;
    std::vector<uint8_t> pixeles;
    bool vacia() const { return pixeles.empty(); }
};

// The lines of `texto` ('\n' between them, each cut into words to fit), in the 8 x 16 font
// on a box across the bottom of a picture of `ancho` x `alto`. Empty when there is no text.
capa dibuja_aviso(int ancho, int alto, const std::string& texto);

// Lays `c` over a picture scaled to `ancho` x `alto` pixels of 32 bits at `destino` (`paso`
// pixels a row), each of its pixels taken from the nearest of the layer's.
void compone_capa(const capa& c, uint32_t* destino, int paso, int ancho, int alto,
                  uint32_t color_fondo, uint32_t color_letra);

}  // namespace pc
