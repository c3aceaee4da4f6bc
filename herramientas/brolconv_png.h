// PNG files for the converter: any PNG read into indices or colours, and index 0 made
// transparent in a PNG that the PC layer's writer made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brolconv {

struct imagen_png {
    int ancho = 0, alto = 0;
    // A palette PNG: its indices, one byte a pixel, and its palette as 256 RGBA quads (alpha
    // from tRNS; entries past those of PLTE opaque black).
    bool indexada = false;
    int colores_paleta = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> paleta;
    // Every PNG: each pixel as 8-bit RGBA; the tRNS colour or index has alpha 0.
    std::vector<uint8_t> rgba;
};

// `comprueba(ancho, alto)` sees the size before any pixel is read and may refuse it, so a huge
// picture is not decoded only to be turned down.
imagen_png lee_png(const std::string& ruta, const std::function<void(int, int)>& comprueba);

}  // namespace brolconv
