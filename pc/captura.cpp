#include "pc/captura.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/maquina.h"

namespace pc {

bool escribe_png_indexado(const std::string& ruta, int ancho, int alto, const uint8_t* indices,
                          const uint8_t paleta[256][3], std::string& error) {
    // Written beside the target under a name of its own and renamed, so a file is there whole
    // or not at all, and no other file is ever written over.
    std::string temporal = ruta + ".XXXXXX";
    int fd = mkstemp(temporal.data());
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        error = ruta + ": " + strerror(errno);
        if (fd >= 0) close(fd), remove(temporal.c_str());
        return false;
    }
    mode_t mascara = umask(0);
    umask(mascara);
    fchmod(fd, 0666 & ~mascara);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        remove(temporal.c_str());
        error = ruta + ": cannot write the PNG";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(ancho), png_uint_32(alto), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colores[256];
    for (int i = 0; i < 256; ++i) colores[i] = {paleta[i][0], paleta[i][1], paleta[i][2]};
    png_set_PLTE(png, info, colores, 256);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < alto; ++y)
        png_write_row(png, const_cast<png_bytep>(indices + size_t(y) * size_t(ancho)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (fclose(f) != 0 || rename(temporal.c_str(), ruta.c_str()) != 0) {
        error = ruta + ": " + strerror(errno);
        remove(temporal.c_str());
        return false;
    }
    return true;
}

void captura_refresco(int64_t k) {
    maquina& m = la_maquina();
    std::vector<uint8_t> indices;
    int ancho, alto;
    vga_escanea_indices(indices, ancho, alto);
    uint8_t paleta[256][3];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            paleta[i][c] = componente_8bits(m.vga.dac[i & m.vga.mascara][c]);
    char nombre[32];
    snprintf(nombre, sizeof nombre, "/%06lld.png", static_cast<long long>(k));
    std::string error;
    if (!escribe_png_indexado(m.conf.captura + nombre, ancho, alto, indices.data(), paleta,
                              error)) {
        fprintf(stderr, "--capture: %s\n", error.c_str());
        throw fin_programa{2};
    }
}

bool prepara_directorio(const std::string& ruta, std::string& error) {
    std::string parcial;
    for (size_t i = 0; i <= ruta.size(); ++i) {
        if (i == ruta.size() || (ruta[i] == '/' && i > 0)) {
            parcial = ruta.substr(0, i);
            if (mkdir(parcial.c_str(), 0777) != 0 && errno != EEXIST) {
                error = "cannot make " + parcial + ": " + strerror(errno);
                return false;
            }
        }
    }
    struct stat st;
    if (stat(ruta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = ruta + " is not a directory";
        return false;
    }
    std::string prueba = ruta + "/.escritura";
    FILE* f = fopen(prueba.c_str(), "wb");
    if (!f) {
        error = "cannot write in " + ruta + ": " + strerror(errno);
        return false;
    }
    fclose(f);
    remove(prueba.c_str());
    return true;
}

}  // namespace pc
