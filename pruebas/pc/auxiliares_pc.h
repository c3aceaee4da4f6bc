// Helpers shared by the PC layer's tests: a scratch directory, a change of working directory
// that is undone, and a PNG reader that keeps the indices and the palette.
#pragma once

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace aux_pc {

// A fresh directory under the system's temporary one, removed with all it holds.
class directorio_temporal {
  public:
    directorio_temporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "prueba_pc_XXXXXX");
        if (mkdtemp(plantilla.data())) ruta_ = plantilla;
    }
    ~directorio_temporal() {
        std::error_code e;
        if (!ruta_.empty()) std::filesystem::remove_all(ruta_, e);
    }
    directorio_temporal(const directorio_temporal&) = delete;
    directorio_temporal& operator=(const directorio_temporal&) = delete;

    const std::string& ruta() const { return ruta_; }
    std::string operator/(const std::string& nombre) const { return ruta_ + "/" + nombre; }

    void escribe(const std::string& nombre, const std::string& contenido) const {
        std::filesystem::create_directories(std::filesystem::path(*this / nombre).parent_path());
        std::ofstream f(*this / nombre, std::ios::binary);
        f << contenido;
    }

  private:
    std::string ruta_;
};

// Runs in `dir` until the end of the scope; the machine opens files relative to it.
class en_directorio {
  public:
    explicit en_directorio(const std::string& dir) : antes_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~en_directorio() {
        std::error_code e;
        std::filesystem::current_path(antes_, e);
    }

  private:
    std::filesystem::path antes_;
};

struct png_leido {
    bool valido = false;
    int ancho = 0, alto = 0, profundidad = 0, tipo = -1;
    std::vector<uint8_t> indices;
    std::vector<png_color> paleta;
};

// Reads an indexed PNG as it is stored, without expanding the palette. libpng reports errors
// by longjmp, so this part owns no C++ objects of its own.
inline bool lee_png_de(FILE* f, png_leido& r) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    r.ancho = int(png_get_image_width(png, info));
    r.alto = int(png_get_image_height(png, info));
    r.profundidad = png_get_bit_depth(png, info);
    r.tipo = png_get_color_type(png, info);
    png_colorp colores = nullptr;
    int n = 0;
    if (png_get_PLTE(png, info, &colores, &n)) r.paleta.assign(colores, colores + n);
    bool indexado = r.profundidad == 8 && r.tipo == PNG_COLOR_TYPE_PALETTE;
    if (indexado) {
        r.indices.resize(size_t(r.ancho) * size_t(r.alto));
        for (int y = 0; y < r.alto; ++y)
            png_read_row(png, &r.indices[size_t(y) * size_t(r.ancho)], nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return indexado;
}

inline png_leido lee_png(const std::string& ruta) {
    png_leido r;
    FILE* f = fopen(ruta.c_str(), "rb");
    if (!f) return r;
    r.valido = lee_png_de(f, r);
    fclose(f);
    return r;
}

}  // namespace aux_pc
