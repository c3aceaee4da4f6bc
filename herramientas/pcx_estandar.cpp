#include "herramientas/pcx_estandar.h"

namespace herramientas {

std::vector<uint8_t> codifica_pcx(const uint8_t* indices, const uint8_t paleta[256][3]) {
    std::vector<uint8_t> s(tam_cabecera_pcx, 0);
    auto pon16 = [&](size_t p, uint16_t v) {
        s[p] = uint8_t(v);
        s[p + 1] = uint8_t(v >> 8);
    };
    s[0] = 10;  // ZSoft
    s[1] = 5;   // version 3.0, with a 256-colour palette at the end
    s[2] = 1;   // run-length coded
    s[3] = 8;
    pon16(8, 319);
    pon16(10, 199);
    pon16(12, 72);
    pon16(14, 72);
    s[65] = 1;
    pon16(66, 320);
    pon16(68, 1);  // colour
    // Runs stop at the end of each line, as standard readers expect.
    for (int y = 0; y < 200; ++y) {
        const uint8_t* fila = indices + 320 * y;
        for (int x = 0; x < 320;) {
            uint8_t v = fila[x];
            int n = 1;
            while (x + n < 320 && n < 63 && fila[x + n] == v) ++n;
            if (n > 1 || v >= 0xC0) s.push_back(uint8_t(0xC0 | n));
            s.push_back(v);
            x += n;
        }
    }
    s.push_back(marca_paleta_pcx);
    for (int i = 0; i < 256; ++i) s.insert(s.end(), paleta[i], paleta[i] + 3);
    return s;
}

}  // namespace herramientas
