// A recording of the refreshes as an animated GIF. GIF counts time in hundredths of a second
// and browsers slow down frames shorter than two, so a frame is kept at least that long: a
// newer picture that comes sooner replaces the one waiting. Identical pictures in a row make
// one longer frame. The file is written beside its name and renamed when the run ends.
#include "pc/grabacion.h"

#include <gif_lib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/captura.h"
#include "pc/maquina.h"

namespace pc {

namespace {

struct grabacion {
    GifFileType* gif = nullptr;
    std::string ruta, temporal;
    int ancho = 0, alto = 0;
    bool hay_pendiente = false;
    std::vector<uint8_t> pixeles;  // the frame waiting for its length
    uint8_t paleta[256][3];
    int64_t desde_cs = 0;  // when it began, in hundredths of a second
};

grabacion* actual = nullptr;

int64_t centesimas(int64_t refresco) { return momento_refresco(refresco) / 10000000; }

bool escribe_pendiente(grabacion& g, int64_t hasta_cs) {
    int retardo = int(std::max<int64_t>(2, hasta_cs - g.desde_cs));
    uint8_t control[4] = {0x04, uint8_t(retardo & 0xFF), uint8_t(retardo >> 8), 0};  // no disposal
    GifColorType colores[256];
    for (int i = 0; i < 256; ++i) colores[i] = {g.paleta[i][0], g.paleta[i][1], g.paleta[i][2]};
    ColorMapObject* mapa = GifMakeMapObject(256, colores);
    bool ok = EGifPutExtension(g.gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
              EGifPutImageDesc(g.gif, 0, 0, g.ancho, g.alto, false, mapa) == GIF_OK;
    for (int y = 0; ok && y < g.alto; ++y)
        ok = EGifPutLine(g.gif, &g.pixeles[size_t(y) * size_t(g.ancho)], g.ancho) == GIF_OK;
    GifFreeMapObject(mapa);
    return ok;
}

// The refresh as indices at the recording's size: a picture of another size (the text screen
// in a recording that began in mode 19, say) is scaled to it by nearest pixel.
void toma_cuadro(grabacion& g, std::vector<uint8_t>& pixeles, uint8_t paleta[256][3]) {
    maquina& m = la_maquina();
    std::vector<uint8_t> indices;
    int ancho, alto;
    vga_escanea_indices(indices, ancho, alto);
    if (!g.ancho) g.ancho = ancho, g.alto = alto;
    pixeles.resize(size_t(g.ancho) * size_t(g.alto));
    for (int y = 0; y < g.alto; ++y)
        for (int x = 0; x < g.ancho; ++x)
            pixeles[size_t(y * g.ancho + x)] =
                indices[size_t((y * alto / g.alto) * ancho + x * ancho / g.ancho)];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            paleta[i][c] = componente_8bits(m.vga.dac[i & m.vga.mascara][c]);
}

void falla(grabacion& g) {
    fprintf(stderr, "--record: cannot write %s\n", g.ruta.c_str());
    descarta_grabacion();
}

}  // namespace

bool abre_grabacion(const std::string& ruta, std::string& error) {
    auto* g = new grabacion;
    g->ruta = ruta;
    g->temporal = ruta + ".tmp";
    int codigo;
    g->gif = EGifOpenFileName(g->temporal.c_str(), false, &codigo);
    if (!g->gif) {
        error = "cannot write " + ruta + ": " + GifErrorString(codigo);
        delete g;
        return false;
    }
    actual = g;
    return true;
}

void graba_refresco(int64_t k) {
    if (!actual) return;
    grabacion& g = *actual;
    bool primero = g.ancho == 0;
    std::vector<uint8_t> pixeles;
    uint8_t paleta[256][3];
    toma_cuadro(g, pixeles, paleta);
    if (primero) {
        // The screen, then the looping extension that browsers read.
        static const char bucle[] = "NETSCAPE2.0";
        uint8_t veces[3] = {1, 0, 0};
        if (EGifPutScreenDesc(g.gif, g.ancho, g.alto, 8, 0, nullptr) != GIF_OK ||
            EGifPutExtensionLeader(g.gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(g.gif, 11, bucle) != GIF_OK ||
            EGifPutExtensionBlock(g.gif, 3, veces) != GIF_OK ||
            EGifPutExtensionTrailer(g.gif) != GIF_OK)
            return falla(g);
    }
    int64_t ahora = centesimas(k);
    bool igual = g.hay_pendiente && pixeles == g.pixeles && !std::memcmp(paleta, g.paleta, 768);
    if (igual) return;
    if (g.hay_pendiente && ahora - g.desde_cs >= 2) {
        if (!escribe_pendiente(g, ahora)) return falla(g);
    } else if (g.hay_pendiente) {
        ahora = g.desde_cs;  // too soon: this picture takes the waiting one's place
    }
    g.pixeles.swap(pixeles);
    std::memcpy(g.paleta, paleta, 768);
    g.desde_cs = ahora;
    g.hay_pendiente = true;
}

void descarta_grabacion() {
    if (!actual) return;
    int error;
    EGifCloseFile(actual->gif, &error);
    remove(actual->temporal.c_str());
    delete actual;
    actual = nullptr;
}

void cierra_grabacion() {
    if (!actual) return;
    grabacion& g = *actual;
    bool ok = !g.hay_pendiente || escribe_pendiente(g, centesimas(la_maquina().refresco));
    int error;
    ok = EGifCloseFile(g.gif, &error) == GIF_OK && ok;
    // giflib makes the file readable by its owner alone; give it the usual permissions.
    mode_t mascara = umask(0);
    umask(mascara);
    chmod(g.temporal.c_str(), 0666 & ~mascara);
    if (!ok || rename(g.temporal.c_str(), g.ruta.c_str()) != 0) {
        fprintf(stderr, "--record: cannot write %s\n", g.ruta.c_str());
        remove(g.temporal.c_str());
    }
    delete actual;
    actual = nullptr;
}

}  // namespace pc
