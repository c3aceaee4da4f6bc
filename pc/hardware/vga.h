// The VGA: the DAC and its ports (0x3C6-0x3C9), the display timing seen at the input status
// port 0x3DA, mode sets with their default palettes, and each refresh's picture.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/dispositivo.h"
#include "pc/nucleo/fuentes.h"
#include "pc/pc.h"

namespace pc {

// What is laid over the picture as it is scanned out, never into the video memory that
// programs read: the mouse driver's cursor.
class superposicion {
  public:
    virtual ~superposicion() = default;
    virtual bool visible() const = 0;
    // Over a picture of DAC indices, ancho x alto.
    virtual void dibuja(uint8_t* indices, int ancho, int alto) const = 0;
};

struct estado_vga final : dispositivo, fuente_cuadro {
    estado_vga();  // in mode 3, as the BIOS leaves it
    const char* nombre() const override { return "the VGA"; }
    uint8_t lee(uint16_t puerto) override;
    void escribe(uint16_t puerto, uint8_t valor) override;
    int64_t cambio(uint16_t puerto, int64_t momento) override;
    void fija_modo(uint8_t modo);
    void escanea(int64_t k, cuadro& c) override;
    uint64_t generacion() const override { return generacion_; }
    // Whether a text mode shows a character that can be read: a message the program left.
    bool muestra_texto() const;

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
    // What is shown: `tocado`, or the machine's own for memory and the other devices, is set
    // by anything that may change it (video memory, the DAC, the mode, the BIOS's cursor, the
    // mouse cursor), and each picture made after such a change has a new generation.
    bool tocado = true;
    uint8_t fase_texto = 0;       // the text screen's blink and cursor phases
    std::vector<uint8_t> dibujo;  // the text screen, or mode 19 under the mouse cursor
    uint64_t generacion_dibujo = ~uint64_t(0);
    const superposicion* cursor = nullptr;

  private:
    uint64_t generacion_ = 0;
};

estado_vga& vga();

uint8_t vga_estado_entrada(int64_t momento);
int64_t vga_proximo_cambio(int64_t momento);
// Something shown may have changed: the next picture is made anew.
void vga_toca();
// A copy of the picture as it would be scanned now, for tests.
void vga_escanea_indices(std::vector<uint8_t>& indices, int& ancho, int& alto);

}  // namespace pc
