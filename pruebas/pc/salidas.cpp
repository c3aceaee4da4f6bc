// The outputs as sinks, driven directly: a GIF lasts as long as the run however still its
// picture, a recording with no frame writes nothing, and a WAV never passes what RIFF holds.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "auxiliares_pc.h"
#include "pc/nucleo/maquina.h"
#include "pc/salidas/grabacion.h"
#include "pc/salidas/wav.h"

namespace {

// A picture of mode 19 with every index `valor`, and the DAC's default greys.
struct cuadro_prueba {
    std::vector<uint8_t> indices;
    pc::cuadro c;
    cuadro_prueba(int ancho, int alto, uint8_t valor)
        : indices(size_t(ancho) * size_t(alto), valor) {
        c.ancho = ancho, c.alto = alto, c.indices = indices.data();
        for (int i = 0; i < 256; ++i) c.dac[i][0] = c.dac[i][1] = c.dac[i][2] = uint8_t(i / 4);
    }
};

// The frames' delays, in hundredths of a second, and their sizes.
struct gif_leido {
    std::vector<int> retardos;
    std::vector<std::pair<int, int>> tamanos;
    int ancho = 0, alto = 0;
};

gif_leido lee_gif(const std::string& ruta) {
    gif_leido r;
    int error;
    GifFileType* gif = DGifOpenFileName(ruta.c_str(), &error);
    if (!gif) return r;
    if (DGifSlurp(gif) == GIF_OK) {
        r.ancho = gif->SWidth, r.alto = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            GraphicsControlBlock g;
            DGifSavedExtensionToGCB(gif, i, &g);
            r.retardos.push_back(g.DelayTime);
            r.tamanos.push_back(
                {gif->SavedImages[i].ImageDesc.Width, gif->SavedImages[i].ImageDesc.Height});
        }
    }
    DGifCloseFile(gif, &error);
    return r;
}

// However long a still picture, the frames add up to the run, and none is shorter than 2/100 s,
// the least that browsers show as written.
TEST(Grabacion, UnaImagenQuietaDuraLoQueLaPartida) {
    auto cs = [](int64_t k) { return pc::momento_refresco(k) / 10000000; };
    // Some 1427 s, over twice what a frame's delay holds; and a still picture from refresh 10
    // that lasts one hundredth more than a delay holds.
    int64_t justo = 10;
    while (cs(justo + 1) - cs(10) < 65536) ++justo;
    ASSERT_EQ(cs(justo + 1) - cs(10), 65536);
    for (int64_t ultimo : {int64_t(100000), justo}) {
        SCOPED_TRACE(ultimo);
        aux_pc::directorio_temporal dir;
        std::string error;
        auto g = pc::crea_grabacion(dir / "quieta.gif", 0, 1 << 30, error);
        ASSERT_TRUE(g) << error;
        cuadro_prueba a(320, 200, 7), b(320, 200, 9);
        for (int64_t k = 0; k <= ultimo; ++k) {
            pc::cuadro& c = k < 10 ? a.c : b.c;
            c.refresco = k;
            c.cambiado = k == 0 || k == 10;
            ASSERT_TRUE(g->toma_cuadro(c)) << g->error();
        }
        ASSERT_TRUE(g->completa()) << g->error();
        gif_leido r = lee_gif(dir / "quieta.gif");
        ASSERT_GE(r.retardos.size(), 3u);
        int64_t total = 0;
        for (int d : r.retardos) {
            EXPECT_LE(d, 65535);
            EXPECT_GE(d, 2);
            total += d;
        }
        EXPECT_EQ(total, cs(ultimo + 1));
        EXPECT_EQ(r.tamanos[0], std::make_pair(320, 200));
        EXPECT_EQ(r.tamanos[1], std::make_pair(320, 200));
        EXPECT_EQ(r.tamanos.back(), std::make_pair(1, 1)) << "the rest is carried by one pixel";
    }
}

TEST(Grabacion, OtroTamanoSeEscalaAlDelPrimerCuadro) {
    aux_pc::directorio_temporal dir;
    std::string error;
    auto g = pc::crea_grabacion(dir / "dos.gif", 0, 1 << 30, error);
    ASSERT_TRUE(g) << error;
    cuadro_prueba texto(640, 400, 3), grafico(320, 200, 5);
    texto.c.refresco = 0;
    grafico.c.refresco = 10;
    ASSERT_TRUE(g->toma_cuadro(texto.c));
    ASSERT_TRUE(g->toma_cuadro(grafico.c));
    ASSERT_TRUE(g->completa()) << g->error();
    gif_leido r = lee_gif(dir / "dos.gif");
    EXPECT_EQ(r.ancho, 640);
    ASSERT_EQ(r.tamanos.size(), 2u);
    EXPECT_EQ(r.tamanos[1], std::make_pair(640, 400));
}

TEST(Grabacion, SinCuadrosNoQuedaFichero) {
    aux_pc::directorio_temporal dir;
    std::string error;
    auto g = pc::crea_grabacion(dir / "nada.gif", 5, 9, error);
    ASSERT_TRUE(g) << error;
    EXPECT_TRUE(g->completa());
    g.reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.ruta())) << "neither the GIF nor a temporary file";
}

TEST(Wav, NoPasaDeLoQueCabeEnUnRiff) {
    aux_pc::directorio_temporal dir;
    std::string error;
    auto w = pc::crea_wav(dir / "largo.wav", error);
    ASSERT_TRUE(w) << error;
    std::vector<int16_t> muestras(4800, 100);
    ASSERT_TRUE(w->toma_sonido(muestras.data(), muestras.size()));
    // Past 4 GB it refuses before it reads a sample.
    EXPECT_FALSE(w->toma_sonido(muestras.data(), size_t(1) << 31));
    EXPECT_NE(w->error().find("4 GB"), std::string::npos) << w->error();
    w.reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.ruta())) << "the partial file is removed";
}

// An output left unfinished, as when a run is refused after its outputs were made, leaves
// nothing behind.
TEST(Salidas, UnaSalidaSinTerminarNoDejaNada) {
    aux_pc::directorio_temporal dir;
    std::string error;
    auto g = pc::crea_grabacion(dir / "a.gif", 0, 10, error);
    auto w = pc::crea_wav(dir / "a.wav", error);
    ASSERT_TRUE(g && w) << error;
    cuadro_prueba a(320, 200, 1);
    ASSERT_TRUE(g->toma_cuadro(a.c));
    EXPECT_FALSE(std::filesystem::is_empty(dir.ruta()));
    g.reset();
    w.reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.ruta()));
}

}  // namespace
