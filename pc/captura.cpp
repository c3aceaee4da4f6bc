/*
 * Writes a chosen range of refreshes as numbered 8-bit indexed PNG files. crea_captura makes and
 * tries the directory, then returns a sumidero that says which refreshes it wants and turns each
 * one it takes into a palette and a file. The encoding goes through escribe_png_indexado, where
 * libpng pushes its bytes into a fichero_salida that is finished only after the whole picture is
 * encoded. Failures come back as false or null, with the reason in a string.
 */
#include "pc/captura.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "pc/fichero_salida.h"

namespace pc {

namespace {

// The bytes go through the output file, which keeps the reason of a failed write.
void escribe_bytes(png_structp png, png_bytep datos, size_t n) {
    // png_error does not return: it reaches calla, which jumps back to the setjmp in codifica_png.
    if (!static_cast<fichero_salida*>(png_get_io_ptr(png))->escribe(datos, n))
        png_error(png, "write error");
}

// With a null flush function libpng would use its own, which takes the I/O pointer for a FILE*;
// here that pointer is a fichero_salida.
void sin_vaciado(png_structp) {}

// A failure is told once, by the caller, naming the file.
void calla(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp, so this part owns no C++ objects of its own.
bool codifica_png(fichero_salida& f, int ancho, int alto, const uint8_t* indices,
                  const uint8_t paleta[256][3]) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, calla, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in a libpng call further down lands here again with setjmp giving nonzero, so this
    // branch releases the structures for every failure. It also copes with either of them being
    // null. Neither pointer changes after setjmp, so both still hold their values after the jump.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &f, escribe_bytes, sin_vaciado);
    png_set_IHDR(png, info, png_uint_32(ancho), png_uint_32(alto), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colores[256];
    for (int i = 0; i < 256; ++i) colores[i] = {paleta[i][0], paleta[i][1], paleta[i][2]};
    png_set_PLTE(png, info, colores, 256);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // Rows are packed: each takes exactly `ancho` bytes, with no padding between them.
    for (int y = 0; y < alto; ++y)
        png_write_row(png, const_cast<png_bytep>(indices + size_t(y) * size_t(ancho)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

class captura final : public sumidero {
  public:
    captura(std::string directorio, int64_t desde, int64_t hasta)
        : directorio_(std::move(directorio)), desde_(desde), hasta_(hasta) {}

    // Both ends belong to the range.
    bool quiere_cuadro(int64_t k) const override { return k >= desde_ && k <= hasta_; }

    bool toma_cuadro(const cuadro& c) override {
        uint8_t paleta[256][3];
        paleta_8bits(c, paleta);
        char nombre[32];
        // Refresh 42 becomes /000042.png. Numbers above 999999 just grow longer, and the buffer
        // has room for any 64-bit value.
        snprintf(nombre, sizeof nombre, "/%06lld.png", static_cast<long long>(c.refresco));
        return escribe_png_indexado(directorio_ + nombre, c.ancho, c.alto, c.indices, paleta,
                                    error_);
    }

    std::string error() const override { return "--capture: " + error_; }

  private:
    std::string directorio_, error_;
    int64_t desde_, hasta_;
};

// Makes the directory and its parents if need be, and checks that a file can be made in it
// the way every capture is made.
bool prepara_directorio(const std::string& ruta, std::string& error) {
    // Tries each prefix that ends before a slash, then the whole path: "a/b" makes "a" and then
    // "a/b". Starting at 1 keeps the leading slash of an absolute path from giving an empty name.
    for (size_t i = 1; i <= ruta.size(); ++i) {
        if (i < ruta.size() && ruta[i] != '/') continue;
        std::string parcial = ruta.substr(0, i);
        // EEXIST is accepted for a file of that name too, which is why the result is checked with
        // stat afterwards.
        if (mkdir(parcial.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make " + parcial + ": " + strerror(errno);
            return false;
        }
    }
    struct stat st;
    if (stat(ruta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = ruta + " is not a directory";
        return false;
    }
    fichero_salida prueba;
    if (!prueba.abre(ruta + "/.brol-prueba", error)) {
        // Keeps what follows the last ": " of the message, so the path is not told twice; this
        // relies on the message from abre having that separator.
        error = "cannot write in " + ruta + ": " + error.substr(error.rfind(": ") + 2);
        return false;
    }
    return true;
}

}  // namespace

bool escribe_png_indexado(const std::string& ruta, int ancho, int alto, const uint8_t* indices,
                          const uint8_t paleta[256][3], std::string& error) {
    fichero_salida f;
    if (!f.abre(ruta, error)) return false;
    if (!codifica_png(f, ancho, alto, indices, paleta)) {
        // A reason held by the output file means a write failed; without one, the error came from
        // libpng itself.
        error = f.fallo().empty() ? ruta + ": cannot write the PNG" : f.fallo();
        return false;
    }
    return f.termina(error);
}

void paleta_8bits(const cuadro& c, uint8_t paleta[256][3]) {
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) paleta[i][k] = componente_8bits(c.dac[i][k]);
}

std::unique_ptr<sumidero> crea_captura(const std::string& directorio, int64_t desde, int64_t hasta,
                                       std::string& error) {
    char real[PATH_MAX];
    if (!prepara_directorio(directorio, error)) return nullptr;
    // realpath needs a directory that exists, so it comes after prepara_directorio. The absolute
    // path keeps the captures in the same place if the working directory changes later.
    if (!realpath(directorio.c_str(), real)) {
        error = directorio + ": " + strerror(errno);
        return nullptr;
    }
    return std::make_unique<captura>(real, desde, hasta);
}

}  // namespace pc
