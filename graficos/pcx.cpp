// PCX pictures: the header is skipped unread and 64000 run-length coded pixels follow, then a
// marker byte and the 256-colour palette.
#include <cstring>
#include <memory>

#include "graficos/graficos.h"
#include "graficos/interno.h"
#include "graficos/rle_pcx.h"
#include "pc/pc.h"

namespace {

// n bytes of the stream as lee_caracter gives them (past the end -1, taken as 0xFF), from its
// buffer at once when they are all there.
void lee_bytes(pc::fichero* f, uint8_t* destino, int n) {
    if (f->fin - f->pos >= n) {
        std::memcpy(destino, f->pos, size_t(n));
        f->pos += n;
        return;
    }
    for (int i = 0; i < n; ++i) destino[i] = uint8_t(pc::lee_caracter(f));
}

}  // namespace

void pon_pcx(const char* fichero) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(false, "No se puede abrir el fichero %s", fichero);
    for (int i = 0; i < 128; ++i) pc::lee_caracter(f);
    // Each pixel goes to video memory with a pokeb of its own, and shows in whatever colours
    // the DAC holds; reading the file takes no time of the machine's, so the pixels can be
    // decoded first.
    std::unique_ptr<uint8_t[]> pixeles(new uint8_t[64000]);
    decodifica_rle_pcx(f, pixeles.get());
    pc::escribe_bytes(0xA000, 0, pixeles.get(), 64000);
    pc::lee_caracter(f);  // the palette marker, whatever its value
    uint8_t* dir_lectura = static_cast<uint8_t*>(toma_bloque(768));
    if (!dir_lectura) detiene(false, "NO HAY MEMORIA, PEDAZO DE CAPULLO.");
    lee_bytes(f, dir_lectura, 768);
    asigna_rgb(dir_lectura);
    pc::cierra_fichero(f);
    pc::libera_memoria(dir_lectura);
}

void asigna_rgb(uint8_t* dir_lectura) {
    for (int i = 0; i < 768; ++i) dir_lectura[i] >>= 2;
    uint32_t lejana = pc::direccion_lejana(dir_lectura);
    pc::registros r;
    r.ax = 0x1012;
    r.bx = 0;
    r.cx = 256;
    r.es = uint16_t(lejana >> 16);
    r.dx = uint16_t(lejana);
    pc::interrupcion(0x10, r);
}

void carga_pcx(const char* fichero, uint8_t* pantalla) {
    pc::fichero* f = pc::abre_fichero(fichero);
    if (!f) detiene(false, "No se puede abrir el fichero %s", fichero);
    pc::situa_fichero(f, 128);
    decodifica_rle_pcx(f, pantalla);
    pc::lee_caracter(f);
    lee_bytes(f, paleta_antigua, 768);
    for (int i = 0; i < 768; ++i) paleta_antigua[i] >>= 2;
    pc::cierra_fichero(f);
}
