// The timer's channel 2 (ports 0x42 and 0x43) and the speaker behind it, gated by bits 0 and 1
// of port 0x61, and the sound made from them at 48000 samples a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/nucleo/dispositivo.h"
#include "pc/nucleo/fuentes.h"

namespace pc {

// Channel 2 of the 8253 timer and the speaker behind it. The ports keep what the program
// wrote; each change that shapes the sound is kept with its time, and the synthesis turns the
// changes into samples as the clock goes on.
struct cambio_altavoz {
    int64_t momento;  // ns
    enum : uint8_t { control, cuenta, bits } tipo;
    uint32_t valor;  // the mode, the count (1-65536) or bits 0-1 of port 0x61
};

// An access to a port of the speaker (0x42, 0x43, 0x61), kept when the settings ask.
struct acceso_altavoz {
    int64_t momento;
    uint16_t puerto;
    uint8_t valor;
    bool escritura;
};

// The chip as the synthesis follows it, in timer ticks, and the band-limited steps still
// being summed into samples.
struct sintesis_altavoz {
    uint32_t recarga = 0x533;  // the count register (the BIOS's beep leaves 896 Hz)
    uint32_t cuenta = 0x533;   // the count of the half-cycle under way
    bool cuadrada = true;      // mode 3, the square wave; other modes keep OUT high
    bool cargada = true;       // a count was written since the last mode
    bool contando = false;
    bool salida = true;  // OUT
    bool puerta = false, altavoz = false;
    bool media = false;    // too fast to hear: drawn at its mean level, not edge by edge
    size_t fin_media = 0;  // the first change that would end such a run
    int64_t frontera = 0;  // the tick at which the half-cycle under way ends
    int64_t nivel = 0;     // the level drawn so far, in 1/65536 of a sample step
    int64_t integral = 0;  // the running sum of the steps' differences
    int64_t base = -16;    // the sample of diferencias[0]: a step at 0 reaches 16 back
    std::vector<int64_t> diferencias;
    std::vector<int16_t> muestras;  // one delivery
};

struct estado_altavoz final : dispositivo, fuente_sonido {
    estado_altavoz();
    const char* nombre() const override { return "the timer"; }
    void escribe(uint16_t puerto, uint8_t valor) override;
    // Bits 0 and 1 of port 0x61: the timer's gate and the speaker's enable.
    void pon_puerta(uint8_t valor);
    uint8_t anota_lectura(uint16_t puerto, uint8_t valor);  // gives valor back
    // The samples up to `momento`, made from the changes since the last call; at the end of
    // the run, vacia gives the rest, up to the clock. Both are valid until the next call.
    const std::vector<int16_t>& sintetiza(int64_t momento) override;
    const std::vector<int16_t>& vacia();

    uint8_t modo = 3;
    uint8_t acceso = 3;       // 1 low byte, 2 high byte, 3 low then high
    bool falta_alto = false;  // a low byte is in; the high one comes next
    uint8_t bajo = 0;
    uint32_t divisor = 0x533;             // the last whole count written
    uint8_t bits = 0;                     // bits 0-1 of port 0x61
    std::vector<cambio_altavoz> cambios;  // not yet synthesised
    std::vector<acceso_altavoz> accesos;  // with conf.registra_altavoz
    sintesis_altavoz sintesis;
};

estado_altavoz& altavoz();

constexpr int muestras_por_segundo = 48000;
// The running machine's speaker: the rest of its sound, up to the clock.
const std::vector<int16_t>& vacia_altavoz();

}  // namespace pc
