/*
 * Decodes a PNG through libpng into an imagen_png, reporting libpng errors and lack of memory as
 * refusals. lee_imagen checks the signature, has lee_trozos_png gather the chunks in memory, and
 * then lets libpng read from that buffer through lee_trozos. One lector carries the state, reached
 * by the callbacks through libpng's error and I/O pointers. The steps must run in order: header,
 * transformations, rows.
 */
#include "herramientas/brolconv_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "herramientas/brolconv_ficheros.h"
#include "herramientas/brolconv_trozos.h"
#include "pc/idioma.h"

namespace brolconv {

namespace {

// libpng keeps this object's address, so it must stay in place while png exists. Its destructor
// releases everything when lee_imagen returns or throws.
struct lector {
    FILE* f = nullptr;
    std::vector<uint8_t> trozos;  // what libpng reads: the chunks that make the picture
    size_t leido = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char error[200] = "";
    ~lector() {
        // Accepts null pointers, so a refusal before libpng was set up is fine too.
        png_destroy_read_struct(&png, &info, nullptr);
        if (f) fclose(f);
    }
};

void error_png(png_structp png, png_const_charp mensaje) {
    lector* l = static_cast<lector*>(png_get_error_ptr(png));
    // The message is copied, cut to 199 characters if need be, because it is read after the jump.
    snprintf(l->error, sizeof l->error, "%s", mensaje);
    // libpng requires that an error handler never return.
    png_longjmp(png, 1);
}

void lee_trozos(png_structp png, png_bytep destino, size_t n) {
    lector* l = static_cast<lector*>(png_get_io_ptr(png));
    // leido never exceeds the buffer's size, so the subtraction cannot wrap. With 100 bytes
    // gathered and 96 read, a request for 8 exceeds the 4 left and ends in error_png.
    if (n > l->trozos.size() - l->leido) png_error(png, pc::traduce("the file ends too soon"));
    std::memcpy(destino, l->trozos.data() + l->leido, n);
    l->leido += n;
}

// Warnings are about ancillary chunks (colour profiles and such) that play no part here.
void aviso_png(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so the steps that can fail live in these functions, whose
// locals longjmp may leave: they have nothing to destroy and nothing that matters afterwards.
bool lee_cabecera(lector* l) {
    // Each of these functions sets the jump point anew, since one set in a function that has
    // returned is no longer valid.
    if (setjmp(png_jmpbuf(l->png))) return false;
    png_set_read_fn(l->png, l, lee_trozos);
    // lee_imagen already took the 8 signature bytes from the file, so libpng must expect a chunk
    // first.
    png_set_sig_bytes(l->png, 8);
    png_read_info(l->png, l->info);
    return true;
}

bool prepara_transformaciones(lector* l, bool indexada) {
    if (setjmp(png_jmpbuf(l->png))) return false;
    if (indexada) {
        png_set_packing(l->png);  // 1, 2 and 4-bit indices to a byte each
    } else {
        png_set_expand(l->png);  // grey below 8 bits to 8, a tRNS colour to alpha
        png_set_strip_16(l->png);
        png_set_gray_to_rgb(l->png);
        // Colour pixels must come out as four bytes. With neither an alpha channel nor a tRNS
        // colour to make one from, an opaque 255 is added after the RGB.
        if (!(png_get_color_type(l->png, l->info) & PNG_COLOR_MASK_ALPHA) &&
            !png_get_valid(l->png, l->info, PNG_INFO_tRNS))
            png_set_filler(l->png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(l->png);
    // Brings info up to date with the transformations, which the row size check in lee_imagen
    // relies on.
    png_read_update_info(l->png, l->info);
    return true;
}

bool lee_filas(lector* l, png_bytepp filas) {
    if (setjmp(png_jmpbuf(l->png))) return false;
    png_read_image(l->png, filas);
    png_read_end(l->png, nullptr);
    return true;
}

void lee_paleta(lector* l, imagen_png& imagen) {
    // All 256 entries exist whatever PLTE holds, so a one-byte index cannot reach past the end.
    imagen.paleta.assign(256 * 4, 0);
    for (int i = 0; i < 256; ++i) imagen.paleta[size_t(4 * i + 3)] = 255;
    png_colorp colores = nullptr;
    int n = 0;
    png_get_PLTE(l->png, l->info, &colores, &n);
    imagen.colores_paleta = n;
    for (int i = 0; i < n && i < 256; ++i) {
        imagen.paleta[size_t(4 * i)] = colores[i].red;
        imagen.paleta[size_t(4 * i + 1)] = colores[i].green;
        imagen.paleta[size_t(4 * i + 2)] = colores[i].blue;
    }
    png_bytep alfas = nullptr;
    int n_alfas = 0;
    // tRNS may be shorter than the palette: with one entry of 0, colour 0 is transparent and the
    // others keep 255.
    if (png_get_tRNS(l->png, l->info, &alfas, &n_alfas, nullptr) && alfas)
        for (int i = 0; i < n_alfas && i < 256; ++i) imagen.paleta[size_t(4 * i + 3)] = alfas[i];
}

imagen_png lee_imagen(const std::string& ruta, const std::function<void(int, int)>& comprueba) {
    lector l;
    l.f = abre_entrada(ruta);
    png_byte firma[8] = {};
    size_t leidos = fread(firma, 1, sizeof firma, l.f);
    if (leidos < sizeof firma || png_sig_cmp(firma, 0, sizeof firma) != 0)
        rechaza(ruta, pc::traduce("not a PNG (no PNG signature at the start)"));
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &l, error_png, aviso_png);
    l.info = l.png ? png_create_info_struct(l.png) : nullptr;
    if (!l.info) rechaza(ruta, pc::traduce("cannot read the PNG: out of memory"));
    l.trozos = lee_trozos_png(l.f, ruta, comprueba);
    if (!lee_cabecera(&l)) rechaza(ruta, std::string(pc::traduce("bad PNG: ")) + l.error);

    imagen_png imagen;
    imagen.ancho = int(png_get_image_width(l.png, l.info));
    imagen.alto = int(png_get_image_height(l.png, l.info));
    imagen.indexada = png_get_color_type(l.png, l.info) == PNG_COLOR_TYPE_PALETTE;
    if (imagen.indexada) lee_paleta(&l, imagen);
    if (!prepara_transformaciones(&l, imagen.indexada))
        rechaza(ruta, std::string(pc::traduce("bad PNG: ")) + l.error);

    size_t por_pixel = imagen.indexada ? 1 : 4;
    size_t ancho_fila = size_t(imagen.ancho) * por_pixel;
    // libpng writes rows of its own computed size, so it must match the buffer's: 320 pixels are
    // 320 bytes indexed, 1280 as RGBA.
    if (png_get_rowbytes(l.png, l.info) != ancho_fila)
        rechaza(ruta, pc::traduce("cannot read the PNG: unexpected row layout"));
    std::vector<uint8_t> pixeles(ancho_fila * size_t(imagen.alto));
    std::vector<png_bytep> filas(size_t(imagen.alto));
    for (size_t y = 0; y < filas.size(); ++y) filas[y] = pixeles.data() + y * ancho_fila;
    if (!lee_filas(&l, filas.data()))
        rechaza(ruta, std::string(pc::traduce("bad PNG: ")) + l.error);

    if (imagen.indexada) {
        imagen.rgba.resize(pixeles.size() * 4);
        // Index 5 copies the four bytes from paleta[20]. This comes before the move below, which
        // empties pixeles.
        for (size_t i = 0; i < pixeles.size(); ++i)
            std::memcpy(&imagen.rgba[4 * i], &imagen.paleta[4 * size_t(pixeles[i])], 4);
        imagen.indices = std::move(pixeles);
    } else {
        imagen.rgba = std::move(pixeles);
    }
    return imagen;
}

}  // namespace

imagen_png lee_png(const std::string& ruta, const std::function<void(int, int)>& comprueba) {
    try {
        // If memory runs out, lector is destroyed during unwinding, before the refusal is thrown.
        return lee_imagen(ruta, comprueba);
    } catch (const std::bad_alloc&) {
        rechaza(ruta, pc::traduce("cannot read: out of memory"));
    }
}

}  // namespace brolconv
