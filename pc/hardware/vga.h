// The VGA: the DAC and its ports (0x3C6-0x3C9), the display timing seen at the input status
// port 0x3DA, mode sets with their default palettes, and each refresh's picture.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/dispositivo.h"
#include "pc/pc.h"

namespace pc {

struct estado_vga : dispositivo {
    uint8_t modo = 3;
    uint8_t dac[256][3] = {};      // 6-bit components
    uint8_t indice_escritura = 0;  // 0x3C8
    uint8_t indice_lectura = 0;    // 0x3C7
    uint8_t componente_escritura = 0;
    uint8_t componente_lectura = 0;
    uint8_t pendiente[3] = {};  // a triple is latched and takes effect after its blue byte
    bool leyendo = false;       // the last index written was the read index (0x3C7 reads 3)
    uint8_t mascara = 0xFF;     // 0x3C6, the pixel mask
    uint8_t pagina = 0;
    // What is shown: `tocado` is set by anything that may change it (video memory, the DAC,
    // the mode, the BIOS's cursor, the mouse cursor), and each picture made after such a
    // change has a new `generacion`.
    bool tocado = true;
    uint64_t generacion = 0;
    uint8_t fase_texto = 0;       // the text screen's blink and cursor phases
    std::vector<uint8_t> dibujo;  // the text screen, or mode 19 under the mouse cursor
    uint64_t generacion_dibujo = ~uint64_t(0);
};

extern estado_vga* vga_actual;
inline estado_vga& vga() { return *vga_actual; }

void instala_vga();  // in mode 3, as the BIOS leaves it
uint8_t vga_estado_entrada(int64_t momento);
int64_t vga_proximo_cambio(int64_t momento);
void vga_fija_modo(uint8_t modo);
// Something shown may have changed: the next picture is made anew.
inline void vga_toca() { vga().tocado = true; }
// The picture of refresh k, into `c`; its indices stay valid until the machine runs on.
void vga_cuadro(int64_t k, cuadro& c);
// Whether a text mode shows a character that can be read: a message the program left.
bool vga_muestra_texto();
// A copy of the picture as it would be scanned now, for tests.
void vga_escanea_indices(std::vector<uint8_t>& indices, int& ancho, int& alto);

// The video BIOS, INT 10h.
void bios_video(registros& r);
void bios_escribe_caracter(uint8_t c);  // teletype output at the cursor

}  // namespace pc
