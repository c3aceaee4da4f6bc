// The GIF writer against giflib's encoder: the same pictures give the same bytes, from a flat
// screen to noise that fills the code table again and again, and giflib reads them back.
#include "pc/salidas/gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Encodes the same list of indexed pictures twice, once with giflib and once with the pc GIF
// functions, and compares the two files byte for byte. The pixels come from a generator with a
// fixed seed, so a failure repeats. Both encoders append to a byte vector, giflib through a write
// callback that has to return the full count, or giflib takes the write as failed. Decoding
// giflib's file then shows that the expected bytes really hold the pictures drawn. A last test
// uses the writer and then starts a thread with a small stack.
int anade(GifFileType* gif, const GifByteType* datos, int n) {
    auto* destino = static_cast<bytes*>(gif->UserData);
    destino->insert(destino->end(), datos, datos + n);
    return n;
}

// Pixels are palette indices, one byte each, row after row, ancho * alto of them. giflib makes a
// colour map only for a power of two, so colores is 2, 16 or 256 in these tests. retardo is in
// hundredths of a second, as GIF stores it.
struct imagen {
    int ancho, alto;
    bytes pixeles;
    int colores;
    int retardo;
};

// The file giflib writes: the screen, the looping extension, the images, the trailer.
bytes escribe_con_giflib(const std::vector<imagen>& imagenes, const uint8_t paleta[][3]) {
    bytes todo;
    int codigo;
    GifFileType* gif = EGifOpen(&todo, anade, &codigo);
    // The version goes out with the screen descriptor, so it has to be chosen before that call;
    // true asks for GIF89, which the extensions need.
    EGifSetGifVersion(gif, true);
    static const char bucle[] = "NETSCAPE2.0";
    // Sub-block 1 with a loop count of 0, low byte first, which players take as repeat for ever.
    uint8_t veces[3] = {1, 0, 0};
    EXPECT_EQ(EGifPutScreenDesc(gif, imagenes[0].ancho, imagenes[0].alto, 8, 0, nullptr), GIF_OK);
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, bucle);
    EGifPutExtensionBlock(gif, 3, veces);
    EGifPutExtensionTrailer(gif);
    for (const imagen& im : imagenes) {
        // 0x04 leaves the picture in place after its delay, with no transparent colour. The delay
        // goes low byte first: 100 gives 0x64, 0x00.
        uint8_t control[4] = {0x04, uint8_t(im.retardo), uint8_t(im.retardo >> 8), 0};
        std::vector<GifColorType> tabla(size_t(im.colores));
        for (int i = 0; i < im.colores; ++i)
            tabla[size_t(i)] = {paleta[i][0], paleta[i][1], paleta[i][2]};
        ColorMapObject* mapa = GifMakeMapObject(im.colores, tabla.data());
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
        EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, im.ancho, im.alto, false, mapa), GIF_OK);
        bytes copia = im.pixeles;  // giflib masks the pixels in place
        for (int y = 0; y < im.alto; ++y)
            EXPECT_EQ(EGifPutLine(gif, copia.data() + size_t(y) * size_t(im.ancho), im.ancho),
                      GIF_OK);
        // EGifPutImageDesc made its own copy of the map, so this one is still the caller's to
        // free.
        GifFreeMapObject(mapa);
    }
    EXPECT_EQ(EGifCloseFile(gif, &codigo), GIF_OK);
    return todo;
}

bytes escribe_con_propio(const std::vector<imagen>& imagenes, const uint8_t paleta[][3]) {
    bytes todo;
    pc::anade_cabecera_gif(todo, imagenes[0].ancho, imagenes[0].alto);
    for (const imagen& im : imagenes)
        pc::anade_imagen_gif(todo, im.ancho, im.alto, im.pixeles.data(), im.retardo, paleta,
                             im.colores);
    pc::anade_fin_gif(todo);
    return todo;
}

// What giflib reads of a file: each image's size and pixels.
std::vector<imagen> lee_con_giflib(const bytes& fichero) {
    struct lector {
        const bytes* f;
        size_t pos = 0;
    } l{&fichero};
    auto lee = [](GifFileType* gif, GifByteType* destino, int n) {
        auto* x = static_cast<lector*>(gif->UserData);
        // Near the end fewer than n bytes may be left; the short count tells giflib that the data
        // ran out.
        size_t k = std::min(size_t(n), x->f->size() - x->pos);
        std::memcpy(destino, x->f->data() + x->pos, k);
        x->pos += k;
        return int(k);
    };
    std::vector<imagen> r;
    int error;
    GifFileType* gif = DGifOpen(&l, lee, &error);
    // A file that giflib can't open or decode gives an empty list, and the size check in the tests
    // then fails.
    if (!gif) return r;
    if (DGifSlurp(gif) == GIF_OK)
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& s = gif->SavedImages[i];
            size_t n = size_t(s.ImageDesc.Width) * size_t(s.ImageDesc.Height);
            // The pixels are copied because DGifCloseFile frees them. The delay isn't looked up,
            // so it is 0 here and can't be compared with the one written.
            r.push_back({s.ImageDesc.Width, s.ImageDesc.Height,
                         bytes(s.RasterBits, s.RasterBits + n),
                         s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap->ColorCount : 0, 0});
        }
    DGifCloseFile(gif, &error);
    return r;
}

// Pictures that take the coder's paths: long runs, short repeats, stretches of noise.
bytes dibuja(int ancho, int alto, int clase, int colores) {
    bytes p(size_t(ancho) * size_t(alto));
    // A xorshift state of zero would stay zero; this seed plus a class from 0 to 4 never is.
    uint32_t x = 2463534242u + uint32_t(clase);
    for (size_t i = 0; i < p.size(); ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        int fila = int(i) / ancho, col = int(i) % ancho;
        // Values must stay below colores, so class 3, whose noise is x % 4, needs at least four
        // colours. In class 1, row 8 and column 16 give 1 + 2 = 3. In class 3, row 0 is striped,
        // while row 4 is noise because 28 is not below 25.
        switch (clase) {
            case 0: p[i] = 0; break;
            case 1: p[i] = uint8_t((fila / 8 + col / 8) % colores); break;
            case 2: p[i] = uint8_t(x % uint32_t(colores)); break;
            case 3: p[i] = uint8_t(fila * 7 % 50 < 25 ? uint32_t(col / 3 % colores) : x % 4); break;
            default:
                p[i] =
                    uint8_t((x >> 7) % 3 == 0 ? x % uint32_t(colores) : uint32_t(fila % colores));
        }
    }
    return p;
}

struct caso {
    const char* nombre;
    int ancho, alto, clase, colores, retardo;
};

TEST(Gif, LosMismosBytesQueGiflib) {
    uint8_t paleta[256][3];
    for (int i = 0; i < 256; ++i)
        paleta[i][0] = uint8_t(i), paleta[i][1] = uint8_t(255 - i), paleta[i][2] = uint8_t(i * 7);
    const caso casos[] = {
        {"flat screen", 320, 200, 0, 256, 2},
        {"tiles", 320, 200, 1, 256, 3},
        {"noise, the table full many times", 320, 200, 2, 256, 65535},
        {"stripes and noise of four colours", 640, 400, 3, 256, 7},
        {"mixed", 320, 200, 4, 256, 100},
        {"one pixel of two colours", 1, 1, 0, 2, 65535},
        {"noise of two colours", 37, 53, 2, 2, 1},
        {"noise of sixteen colours", 100, 100, 2, 16, 0},
        {"one row", 320, 1, 2, 256, 2},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<imagen> imagenes = {
            {c.ancho, c.alto, dibuja(c.ancho, c.alto, c.clase, c.colores), c.colores, c.retardo}};
        bytes esperado = escribe_con_giflib(imagenes, paleta);
        EXPECT_EQ(escribe_con_propio(imagenes, paleta), esperado);
        // When the comparison above holds, reading giflib's bytes back checks the other writer's
        // file too.
        std::vector<imagen> leidas = lee_con_giflib(esperado);
        ASSERT_EQ(leidas.size(), 1u);
        EXPECT_EQ(leidas[0].pixeles, imagenes[0].pixeles);
    }
}

// A frame after a frame of noise starts from a clear table, on any thread.
TEST(Gif, CadaImagenEmpiezaDeCero) {
    // An all-black palette is enough, since the pictures are compared by index and not by colour.
    uint8_t paleta[256][3] = {};
    std::vector<imagen> imagenes;
    for (int clase : {2, 1, 4, 0, 3})
        imagenes.push_back({320, 200, dibuja(320, 200, clase, 256), 256, 2});
    // The last frame drops from 256 colours to 2, so its codes start shorter than those before it.
    // It is also smaller than the screen, whose size comes from the first image.
    imagenes.push_back({1, 1, {0}, 2, 9});
    bytes esperado = escribe_con_giflib(imagenes, paleta);
    EXPECT_EQ(escribe_con_propio(imagenes, paleta), esperado);
    bytes en_otro_hilo;
    std::thread([&] { en_otro_hilo = escribe_con_propio(imagenes, paleta); }).join();
    EXPECT_EQ(en_otro_hilo, esperado);
    std::vector<imagen> leidas = lee_con_giflib(esperado);
    ASSERT_EQ(leidas.size(), imagenes.size());
    for (size_t i = 0; i < leidas.size(); ++i) EXPECT_EQ(leidas[i].pixeles, imagenes[i].pixeles);
}

// The writers' per-thread state is not thread-local storage of its own size, which every
// thread would carry on its stack: a thread with a stack as small as SDL's audio thread's
// (64 KB) still starts.
TEST(Gif, UnHiloDePilaPequenaArranca) {
    uint8_t paleta[2][3] = {};
    const uint8_t cero = 0;
    bytes b;
    pc::anade_imagen_gif(b, 1, 1, &cero, 2, paleta, 2);  // this thread's state in use
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    ASSERT_EQ(pthread_attr_setstacksize(&atributos, 64 * 1024), 0);
    pthread_t hilo;
    // The thread does nothing, so r tells only whether it could be created with this stack.
    int r = pthread_create(
        &hilo, &atributos, [](void*) -> void* { return nullptr; }, nullptr);
    // Released before the assertion, which leaves the test at once if it fails.
    pthread_attr_destroy(&atributos);
    ASSERT_EQ(r, 0) << "a thread of 64 KB of stack did not start";
    pthread_join(hilo, nullptr);
}

}  // namespace
