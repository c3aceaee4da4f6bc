// The programs' icons for the desktop: each program's art in a square with rounded corners and
// an outline, at 48 or 64 pixels to the side, then made larger by repeating its pixels or
// smaller by averaging them, so that each size keeps the pixel art sharp.
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "datos_generadores.h"
#include "datos_lienzo.h"
#include "pc/png.h"

namespace datos {

namespace {

constexpr int tamanos[] = {16, 32, 48, 64, 128, 256};

using rgba = std::vector<uint8_t>;  // four bytes a pixel, row by row

// Inside the square whose corners are rounded with radius r.
bool esta_en_icono(int x, int y, int lado, int r) {
    int dx = std::max({r - 1 - x, x - (lado - r), 0}),
        dy = std::max({r - 1 - y, y - (lado - r), 0});
    return dx * dx + dy * dy < r * r;
}

// The art in its colours, clear outside the rounded square and outlined along its edge.
rgba colorea(const arte_icono& a) {
    const int lado = a.l.ancho, r = lado / 8;
    rgba px(size_t(lado) * size_t(lado) * 4, 0);
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            if (!esta_en_icono(x, y, lado, r)) continue;
            bool borde = !esta_en_icono(x - 1, y, lado, r) || !esta_en_icono(x + 1, y, lado, r) ||
                         !esta_en_icono(x, y - 1, lado, r) || !esta_en_icono(x, y + 1, lado, r);
            const color& c = a.p.c[borde ? a.perfil : a.l.lee(x, y)];
            uint8_t* p = &px[(size_t(y) * size_t(lado) + size_t(x)) * 4];
            p[0] = pc::componente_8bits(uint8_t(c.r));
            p[1] = pc::componente_8bits(uint8_t(c.g));
            p[2] = pc::componente_8bits(uint8_t(c.b));
            p[3] = 255;
        }
    return px;
}

// From `lado` to `nuevo` pixels square, one a whole multiple of the other: each pixel
// repeated, or each square of pixels averaged, the colours weighed by their alpha.
rgba escala(const rgba& px, int lado, int nuevo) {
    rgba r(size_t(nuevo) * size_t(nuevo) * 4);
    const int n = std::max(lado / nuevo, 1);  // source pixels across one destination pixel
    for (int y = 0; y < nuevo; ++y)
        for (int x = 0; x < nuevo; ++x) {
            unsigned suma[4] = {};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    int sx = n > 1 ? x * n + i : x * lado / nuevo;
                    int sy = n > 1 ? y * n + j : y * lado / nuevo;
                    const uint8_t* p = &px[(size_t(sy) * size_t(lado) + size_t(sx)) * 4];
                    for (int c = 0; c < 3; ++c) suma[c] += unsigned(p[c]) * p[3];
                    suma[3] += p[3];
                }
            uint8_t* d = &r[(size_t(y) * size_t(nuevo) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(suma[3] ? (suma[c] + suma[3] / 2) / suma[3] : 0);
            d[3] = uint8_t((suma[3] + unsigned(n * n) / 2) / unsigned(n * n));
        }
    return r;
}

bool escribe_png(const std::string& ruta, const rgba& px, int lado) {
    png_image imagen{};
    imagen.version = PNG_IMAGE_VERSION;
    imagen.width = png_uint_32(lado);
    imagen.height = png_uint_32(lado);
    imagen.format = PNG_FORMAT_RGBA;
    png_alloc_size_t tam = 0;
    if (!png_image_write_to_memory(&imagen, nullptr, &tam, 0, px.data(), 0, nullptr)) return false;
    std::string bytes(tam, '\0');
    if (!png_image_write_to_memory(&imagen, bytes.data(), &tam, 0, px.data(), 0, nullptr))
        return false;
    bytes.resize(tam);
    return guarda_fichero(ruta, bytes);
}

}  // namespace

bool genera_iconos(const std::string& carpeta) {
    struct programa {
        const char* nombre;
        arte_icono (*dibuja)(int lado);
    };
    bool bien = true;
    for (const programa& p :
         {programa{"brol1", dibuja_icono_nivel}, programa{"brol2", dibuja_icono_prueba}}) {
        // 48 is no whole multiple of 64 nor a whole part of it: it has art of its own size.
        const rgba de_48 = colorea(p.dibuja(48)), de_64 = colorea(p.dibuja(64));
        for (int tam : tamanos) {
            std::string dir =
                carpeta + "/hicolor/" + std::to_string(tam) + "x" + std::to_string(tam) + "/apps";
            std::error_code error;
            std::filesystem::create_directories(dir, error);
            rgba px = tam == 48 ? de_48 : escala(de_64, 64, tam);
            bien = escribe_png(dir + "/" + p.nombre + ".png", px, tam) && bien;
        }
    }
    return bien;
}

}  // namespace datos
