// FNV-1a over a file's bytes, and the replay's look at the data its script was recorded over.
#include "pc/arranque/huella_datos.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "pc/fichero_regular.h"
#include "pc/idioma.h"

namespace pc {

std::string huella_fichero(int descriptor) {
    uint64_t h = 0xcbf29ce484222325u;
    uint8_t bloque[64 * 1024];
    for (off_t posicion = 0;;) {
        ssize_t n = pread(descriptor, bloque, sizeof bloque, posicion);
        if (n < 0) return {};
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) h = (h ^ bloque[i]) * 0x100000001b3u;
        posicion += n;
    }
    char texto[17];
    snprintf(texto, sizeof texto, "%016" PRIx64, h);
    return texto;
}

void avisa_datos_distintos(const char* programa, const std::vector<dato_guion>& datos) {
    for (const dato_guion& d : datos) {
        FILE* f = abre_como_dos(d.nombre.c_str());
        if (!f) {
            fprintf(stderr,
                    traduce("%s: the key script was recorded over a %s that is not here: the "
                            "replay may not match\n"),
                    programa, d.nombre.c_str());
            continue;
        }
        std::string h = huella_fichero(fileno(f));
        fclose(f);
        if (h != d.huella)
            fprintf(stderr,
                    traduce("%s: the key script was recorded over another %s (its digest "
                            "differs): the replay may not match\n"),
                    programa, d.nombre.c_str());
    }
}

}  // namespace pc
