// Where the picture goes in the window and how it is scaled there. A VGA monitor shows
// 320 x 200 (and the text screen's 640 x 400) with a 4:3 aspect, so each pixel is 1.2 times
// as tall as it is wide. Scaling is sharp: nearest neighbour up to a whole multiple, then a
// light linear filter down to the size in the window. Plain CPU work, so it costs the same on
// every host and needs no GPU.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct rectangulo {
    int x, y, ancho, alto;
};

// The largest 4:3 rectangle that fits, centred.
rectangulo rectangulo_4_3(int ancho_ventana, int alto_ventana);

// Whole multiples only: kx across and the nearest whole ky to 1.2 kx down, the largest that fit.
rectangulo rectangulo_entero(int ancho, int alto, int ancho_ventana, int alto_ventana);

// One axis of the scaling: for each destination pixel, the source pixel and how much of the
// next one (out of 256) it takes.
struct eje_escalado {
    std::vector<int> fuente;
    std::vector<uint16_t> peso;
};
eje_escalado prepara_eje(int origen, int destino);

class escalador {
  public:
    // Scales an `ancho` x `alto` picture into `destino`, whose rows are `paso` pixels apart, as a
    // `ancho_destino` x `alto_destino` rectangle.
    void escala(const uint32_t* origen, int ancho, int alto, uint32_t* destino, int paso,
                int ancho_destino, int alto_destino);

  private:
    int ancho_ = 0, alto_ = 0, ancho_destino_ = 0, alto_destino_ = 0;
    eje_escalado columnas_, filas_;
    std::vector<uint32_t> anchas_;  // the source rows, already scaled across
};

}  // namespace pc
