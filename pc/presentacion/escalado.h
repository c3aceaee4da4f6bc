// Where the picture goes in the window and how it is scaled there, and on the page's 2D canvas
// (pc/web/escalado_web.cpp). A VGA monitor shows 320 x 200 (and the text screen's 640 x 400)
// with a 4:3 aspect, so each pixel is 1.2 times as tall as it is wide. Scaling is sharp:
// nearest neighbour up to a whole multiple, then a light linear filter down to the size in the
// window. Plain CPU work, so it costs the same on every host and needs no GPU.
#pragma once

#include <cstddef>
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

// How the pixels are worked: plain C++ on any host, or the SSE2 or AVX2 instructions of
// x86-64. All three give the same picture.
enum class via_escalado { plana, sse2, avx2 };
bool admite_via(via_escalado via);  // whether this build and this processor can use it
via_escalado elige_via();           // the fastest of those

// Two pictures of the same size mixed into the first, byte by byte: `peso` (0 to 256) of the
// second's share, rounded to the nearest. Rows are `paso` and `paso_otra` pixels apart.
void mezcla_pixeles(uint32_t* pixeles, int paso, const uint32_t* otra, int paso_otra, int ancho,
                    int alto, uint32_t peso);

class escalador {
  public:
    // A via the processor lacks falls back to the plain one.
    explicit escalador(via_escalado via = elige_via());

    // Scales an `ancho` x `alto` picture of palette indices, each shown as its entry of
    // `tabla`, into `destino`, whose rows are `paso` pixels apart, as an `ancho_destino` x
    // `alto_destino` rectangle. The entries are pixels in the destination's own byte order:
    // the four bytes are scaled alike, except that a blend of two pixels has 0xFF in the top
    // byte (opaque, for ARGB and for the bytes R, G, B, A alike).
    void escala(const uint8_t* indices, int ancho, int alto, const uint32_t tabla[256],
                uint32_t* destino, int paso, int ancho_destino, int alto_destino);
    // The same for a picture already in the destination's pixels, its rows `ancho` apart.
    void escala(const uint32_t* pixeles, int ancho, int alto, uint32_t* destino, int paso,
                int ancho_destino, int alto_destino);

  private:
    void prepara(int ancho, int alto, int ancho_destino, int alto_destino);
    void escala_filas(int ancho, int alto, uint32_t* destino, int paso, int ancho_destino,
                      int alto_destino);
    const uint32_t* fila_ancha(int y);

    via_escalado via_;
    void (*ensancha_)(const uint32_t* colores, const int* fuente, const uint32_t* pesos, size_t n,
                      uint32_t* ancha) = nullptr;
    void (*mezcla_)(const uint32_t* arriba, const uint32_t* abajo, uint32_t peso, size_t n,
                    uint32_t* salida) = nullptr;
    int ancho_ = 0, alto_ = 0, ancho_destino_ = 0, alto_destino_ = 0;
    eje_escalado columnas_, filas_;
    std::vector<uint32_t> pesos_;    // the columns' weights, each in both 16-bit halves
    std::vector<uint32_t> colores_;  // one source row through the table, and room to read past it
    std::vector<uint32_t> anchas_;   // two source rows scaled across: row y in half y % 2
    int hechas_[2] = {-1, -1};       // which source row each half holds
    // The picture being scaled: indices through a table, or pixels.
    const uint8_t* indices_ = nullptr;
    const uint32_t* tabla_ = nullptr;
    const uint32_t* pixeles_ = nullptr;
};

}  // namespace pc
