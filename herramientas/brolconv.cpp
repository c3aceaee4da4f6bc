// brolconv: the game's pictures (PCX) and sprites (DGD images in .rub files) to and from PNG,
// for people who change them. Pictures and sprites are read by the library's own loaders on
// a headless machine, so a PNG shows what the game would show.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "graficos/graficos.h"
#include "herramientas/brolconv_ayuda.h"
#include "herramientas/brolconv_ficheros.h"
#include "herramientas/brolconv_pcx.h"
#include "herramientas/brolconv_png.h"
#include "herramientas/pcx_estandar.h"
#include "pc/arranque.h"
#include "pc/fichero_salida.h"
#include "pc/idioma.h"
#include "pc/pc.h"
#include "pc/png.h"
#include "pc/salida_estandar.h"
#include "pc/senales.h"
#include "pc/version.h"

namespace brolconv {

namespace {

// The library's loaders run on a machine of their own; their fatal paths end the program, and
// what it printed becomes the refusal.
template <typename F>
void carga_en_maquina(pc::maquina_aislada& maquina, const std::string& fichero, F&& carga) {
    std::string salida;
    bool bien;
    try {
        bien = maquina.ejecuta(carga, salida);
    } catch (const std::bad_alloc&) {
        rechaza(fichero, pc::traduce("cannot read: out of memory"));
    }
    if (!bien) rechaza(fichero, pc::traduce("the library's loader failed: ") + salida);
}

struct paleta_8bits {
    uint8_t c[256][3];
};

// A picture as carga_pcx decodes it; the 6-bit palette lands in paleta_antigua.
std::vector<uint8_t> carga_imagen_pcx(pc::maquina_aislada& maquina, const std::string& ruta) {
    comprueba_pcx(ruta);
    std::vector<uint8_t> pantalla;
    carga_en_maquina(maquina, ruta, [&] {
        pantalla.resize(64000);
        carga_pcx(ruta.c_str(), pantalla.data());
    });
    return pantalla;
}

paleta_8bits paleta_en_8bits() {
    paleta_8bits p;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) p.c[i][c] = pc::componente_8bits(paleta_antigua[3 * i + c]);
    return p;
}

std::string colores(int r, int g, int b) {
    return "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

std::string posicion(size_t i, int ancho) {
    return std::to_string(i % size_t(ancho)) + "," + std::to_string(i / size_t(ancho));
}

// Whether the PNG colour `p` is palette colour `c` in the game's 6 bits.
bool es_color(const uint8_t* p, int c) {
    return (p[0] >> 2) == paleta_antigua[3 * c] && (p[1] >> 2) == paleta_antigua[3 * c + 1] &&
           (p[2] >> 2) == paleta_antigua[3 * c + 2];
}

std::string y_otros(size_t total) {
    return total > 1
               ? pc::traduce(" (and ") + std::to_string(total - 1) + pc::traduce(" more pixels)")
               : std::string();
}

// The squared distance of the PNG colour `p` from palette colour `c`, in the game's 6 bits.
int distancia(const uint8_t* p, int c) {
    int d = 0;
    for (int k = 0; k < 3; ++k) {
        int diferencia = (p[k] >> 2) - paleta_antigua[3 * c + k];
        d += diferencia * diferencia;
    }
    return d;
}

// The palette colour nearest to `p` from `minimo` on, the lowest of those as near.
int mas_cercano(const uint8_t* p, int minimo, int& d) {
    int mejor = minimo;
    d = distancia(p, minimo);
    for (int c = minimo + 1; c < 256 && d > 0; ++c)
        if (int dc = distancia(p, c); dc < d) mejor = c, d = dc;
    return mejor;
}

std::string pixeles(size_t n) {
    return std::to_string(n) + (n == 1 ? pc::traduce(" pixel") : pc::traduce(" pixels"));
}

// A colour of the loaded palette for each pixel, matched in the game's 6 bits, the lowest of
// those alike. A sprite's transparent pixels are 0 and its visible ones never are; a
// picture's indexed pixel keeps its index when that is its colour. With `cercano`, a colour
// the palette lacks takes its nearest there, and a line tells how many moved and how far.
std::vector<uint8_t> indices_en_paleta(const imagen_png& imagen, const std::string& entrada,
                                       const std::string& fichero_paleta, bool sprite,
                                       bool cercano) {
    size_t n = imagen.rgba.size() / 4;
    std::vector<uint8_t> indices(n, 0);
    size_t fuera = 0, primero = 0, solo_cero = 0, primero_cero = 0, movidos = 0;
    int lejos = 0;
    const int minimo = sprite ? 1 : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &imagen.rgba[4 * i];
        if (sprite && p[3] == 0) continue;
        int hallado = -1;
        if (!sprite && imagen.indexada && es_color(p, imagen.indices[i]))
            hallado = imagen.indices[i];
        for (int c = 0; c < 256 && hallado < minimo; ++c)
            if (es_color(p, c)) hallado = c;
        if (hallado < minimo && cercano) {
            int d;
            hallado = mas_cercano(p, minimo, d);
            ++movidos;
            lejos = std::max(lejos, d);
        }
        if (hallado >= minimo)
            indices[i] = uint8_t(hallado);
        else if (hallado == 0 && !solo_cero++)
            primero_cero = i;
        else if (hallado < 0 && !fuera++)
            primero = i;
    }
    if (cercano)
        informa(entrada, pixeles(movidos) +
                             pc::traduce(" moved to the nearest colour of the palette of ") +
                             fichero_paleta + pc::traduce(", by a squared distance of at most ") +
                             std::to_string(lejos) + pc::traduce(" in 6-bit RGB"));
    if (fuera) {
        const uint8_t* p = &imagen.rgba[4 * primero];
        rechaza(entrada, pc::traduce("colour ") + colores(p[0], p[1], p[2]) + pc::traduce(" at ") +
                             posicion(primero, imagen.ancho) +
                             pc::traduce(" is not in the palette of ") + fichero_paleta +
                             y_otros(fuera));
    }
    if (solo_cero) {
        const uint8_t* p = &imagen.rgba[4 * primero_cero];
        rechaza(entrada, pc::traduce("colour ") + colores(p[0], p[1], p[2]) + pc::traduce(" at ") +
                             posicion(primero_cero, imagen.ancho) +
                             pc::traduce(" is only colour 0 of the palette of ") + fichero_paleta +
                             pc::traduce(", which a sprite never shows") + y_otros(solo_cero));
    }
    return indices;
}

void convierte_pcx_a_png(const std::string& entrada, const std::string& salida) {
    pc::maquina_aislada maquina;
    std::vector<uint8_t> pantalla = carga_imagen_pcx(maquina, entrada);
    paleta_8bits paleta = paleta_en_8bits();
    std::string error;
    if (!pc::escribe_png_indexado(salida, 320, 200, pantalla.data(), paleta.c, error))
        throw error_conversion(error);
}

// The level draws its four background pictures in the palette of brol1.pcx, not their own.
bool es_fondo_del_nivel(const std::string& ruta) {
    std::string nombre = ruta.substr(ruta.rfind('/') + 1);
    nombre = nombre.substr(0, nombre.rfind('.'));
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return nombre.size() == 4 && nombre[0] >= '1' && nombre[0] <= '4' && nombre.substr(1) == "de1";
}

void convierte_png_a_pcx(const std::string& entrada, const std::string& salida,
                         const std::string& fichero_paleta, bool cercano) {
    imagen_png imagen = lee_png(entrada, [&](int ancho, int alto) {
        if (ancho != 320 || alto != 200)
            rechaza(entrada, std::to_string(ancho) + " x " + std::to_string(alto) +
                                 pc::traduce(", not 320 x 200"));
    });
    std::vector<uint8_t> indices;
    paleta_8bits paleta = {};
    bool renumerada = false;
    if (!fichero_paleta.empty()) {
        pc::maquina_aislada maquina;
        carga_imagen_pcx(maquina, fichero_paleta);
        indices = indices_en_paleta(imagen, entrada, fichero_paleta, false, cercano);
        paleta = paleta_en_8bits();
    } else if (imagen.indexada) {
        indices = imagen.indices;
        for (int i = 0; i < 256; ++i) std::memcpy(paleta.c[i], &imagen.paleta[size_t(4 * i)], 3);
    } else {
        // Alpha plays no part: a PCX has none.
        std::unordered_map<uint32_t, uint8_t> vistos;
        size_t n = imagen.rgba.size() / 4;
        indices.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = &imagen.rgba[4 * i];
            uint32_t clave = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            auto it = vistos.find(clave);
            if (it == vistos.end()) {
                if (vistos.size() == 256)
                    rechaza(entrada, pc::traduce("too many colours: more than 256, the 257th is ") +
                                         colores(p[0], p[1], p[2]) + pc::traduce(" at ") +
                                         posicion(i, 320));
                it = vistos.emplace(clave, uint8_t(vistos.size())).first;
                std::memcpy(paleta.c[it->second], p, 3);
            }
            indices[i] = it->second;
        }
        renumerada = true;
    }
    escribe_fichero(salida, herramientas::codifica_pcx(indices.data(), paleta.c));
    // A picture of the level must take the numbers of the palette the level loads.
    if (fichero_paleta.empty() && (es_fondo_del_nivel(salida) || es_fondo_del_nivel(entrada))) {
        size_t barra = salida.rfind('/');
        std::string carpeta = barra == std::string::npos ? "" : salida.substr(0, barra + 1);
        avisa(salida,
              pc::traduce("the level shows this picture in the palette of brol1.pcx, not in its "
                          "own: the game draws each pixel in the colour its number has there. To "
                          "keep the level's colours, convert it with: brolconv png2pcx ") +
                  entrada + " " + salida + " --palette " + carpeta + "brol1.pcx --nearest");
    } else if (renumerada)
        avisa(entrada,
              pc::traduce("not an indexed PNG: its colours were numbered afresh, in order of "
                          "first appearance; --palette PALETTE.pcx takes the numbers of that "
                          "picture's palette"));
}

void convierte_rub_a_png(const std::string& entrada, const std::string& fichero_paleta,
                         const std::string& salida) {
    // lee_dgd trusts the size bytes: a signed width or height and a short file are caught here.
    // The file is read no further than the largest sprite.
    principio_fichero fichero = lee_principio(entrada, 2 + 127 * 127);
    const std::vector<uint8_t>& datos = fichero.datos;
    if (fichero.tam < 2)
        rechaza(entrada, pc::traduce("not a sprite: ") + cuenta_bytes(fichero.tam) +
                             pc::traduce(", shorter than the width and height bytes"));
    int ancho = datos[0], alto = datos[1];
    if (ancho < 1 || alto < 1 || ancho > 127 || alto > 127)
        rechaza(entrada, pc::traduce("not a sprite: it says ") + std::to_string(ancho) + " x " +
                             std::to_string(alto) +
                             pc::traduce(", sprites are 1 x 1 to 127 x 127"));
    size_t tam = 2 + size_t(ancho) * size_t(alto);
    if (fichero.tam < tam)
        rechaza(entrada, pc::traduce("truncated: a ") + std::to_string(ancho) + " x " +
                             std::to_string(alto) + pc::traduce(" sprite takes ") +
                             cuenta_bytes(tam) + pc::traduce(", the file has ") +
                             cuenta_bytes(fichero.tam));
    if (fichero.tam > tam)
        avisa(entrada, cuenta_bytes(fichero.tam - tam) + pc::traduce(" after the sprite ignored"));

    pc::maquina_aislada maquina;
    carga_imagen_pcx(maquina, fichero_paleta);
    paleta_8bits paleta = paleta_en_8bits();
    std::vector<uint8_t> indices;
    carga_en_maquina(maquina, entrada, [&] {
        indices.resize(tam - 2);
        uint8_t* dibujo = lee_dgd(entrada.c_str());
        std::memcpy(indices.data(), dibujo + 2, indices.size());
        pc::libera_memoria(dibujo);
    });

    std::vector<uint8_t> png;
    if (!pc::codifica_png_indexado(ancho, alto, indices.data(), paleta.c, png, true))
        rechaza(salida, pc::traduce("out of memory making the PNG"));
    escribe_fichero(salida, png);
}

void convierte_png_a_rub(const std::string& entrada, const std::string& salida,
                         const std::string& fichero_paleta, bool cercano) {
    imagen_png imagen = lee_png(entrada, [&](int ancho, int alto) {
        if (ancho > 127 || alto > 127)
            rechaza(entrada, std::to_string(ancho) + " x " + std::to_string(alto) +
                                 pc::traduce(" is too large: sprites are at most 127 x 127"));
    });
    std::vector<uint8_t> indices;
    if (fichero_paleta.empty()) {
        if (!imagen.indexada)
            rechaza(
                entrada,
                pc::traduce("not an indexed PNG: give --palette PALETTE.pcx to match its colours"));
        indices = imagen.indices;
        for (uint8_t& v : indices)
            if (imagen.paleta[4 * size_t(v) + 3] == 0) v = 0;
    } else {
        pc::maquina_aislada maquina;
        carga_imagen_pcx(maquina, fichero_paleta);
        indices = indices_en_paleta(imagen, entrada, fichero_paleta, true, cercano);
    }
    std::vector<uint8_t> rub(2 + indices.size());
    rub[0] = uint8_t(imagen.ancho);
    rub[1] = uint8_t(imagen.alto);
    std::copy(indices.begin(), indices.end(), rub.begin() + 2);
    escribe_fichero(salida, rub);
}

int uso(const std::string& mensaje) {
    fprintf(stderr, pc::traduce("brolconv: %s (brolconv --help lists the commands)\n"),
            mensaje.c_str());
    return 2;
}

int ejecuta(int argc, char** argv) {
    if (argc < 2) return uso(pc::traduce("no command given"));
    std::string nombre = argv[1];
    if (nombre == "--help" || nombre == "-h") {
        fputs(texto_ayuda().c_str(), stdout);
        return 0;
    }
    if (nombre == "--version") {
        printf("brolconv %s\n", pc::version_brol);
        return 0;
    }
    const orden* o = nullptr;
    for (const orden& candidata : ordenes())
        if (nombre == candidata.nombre) o = &candidata;
    if (!o) return uso(pc::traduce("unknown command '") + nombre + "'");
    std::vector<std::string> ficheros;
    std::string paleta;
    bool hay_paleta = false, cercano = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (o->con_paleta && a == "--nearest") {
            cercano = true;
            continue;
        }
        if (o->con_paleta && a == "--palette") {
            if (i + 1 == argc) return uso(nombre + pc::traduce(": --palette needs a PCX file"));
            if (hay_paleta) return uso(nombre + pc::traduce(": --palette given twice"));
            hay_paleta = true;
            paleta = argv[++i];
            if (paleta.empty()) return uso(nombre + pc::traduce(": --palette needs a PCX file"));
        } else if (a.size() > 1 && a[0] == '-')
            return uso(nombre + pc::traduce(": unexpected option '") + a +
                       pc::traduce("'; it takes ") + o->argumentos);
        else
            ficheros.push_back(a);
    }
    if (ficheros.size() != o->ficheros)
        return uso(nombre + pc::traduce(" takes ") + o->argumentos + ": " +
                   std::to_string(o->ficheros) + pc::traduce(" file names, not ") +
                   std::to_string(ficheros.size()));
    if (cercano && !hay_paleta)
        return uso(nombre + pc::traduce(": --nearest needs --palette PALETTE.pcx"));
    try {
        if (nombre == "pcx2png")
            convierte_pcx_a_png(ficheros[0], ficheros[1]);
        else if (nombre == "png2pcx")
            convierte_png_a_pcx(ficheros[0], ficheros[1], paleta, cercano);
        else if (nombre == "rub2png")
            convierte_rub_a_png(ficheros[0], ficheros[1], ficheros[2]);
        else
            convierte_png_a_rub(ficheros[0], ficheros[1], paleta, cercano);
    } catch (const error_conversion& e) {
        fprintf(stderr, "brolconv: %s\n", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        fprintf(stderr, pc::traduce("brolconv: %s: out of memory converting it\n"),
                ficheros[0].c_str());
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "brolconv: %s: %s\n", nombre.c_str(), e.what());
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace brolconv

// A signal removes what is half written and ends at once; a closed pipe or a file size limit
// fails the write instead, as any failed write does.
int main(int argc, char** argv) {
    pc::instala_senales();
    int estado = brolconv::ejecuta(argc, argv);
    std::string error;
    if (pc::vacia_salida_estandar(error)) return estado;
    fprintf(stderr, "brolconv: %s\n", error.c_str());
    return estado == 0 ? 1 : estado;
}
