// F11's figures and --stats' line a second: the presentation's figures summed up each second
// of the run, for standard error and for the host's layer over the picture.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "pc/idioma.h"
#include "pc/ventana/ventana_sdl.h"

namespace pc {

void ventana_sdl::renueva_cifras() {
    auto ahora = std::chrono::steady_clock::now();
    if (ahora - resumido_ < std::chrono::seconds(1)) return;
    resumido_ = ahora;
    const std::string linea =
        formatea(gpu_ ? gpu_->resume_segundo() : estadisticas_.resume_segundo());
    if (imprime_cifras_) fprintf(stderr, "%s: %s\n", titulo_.c_str(), linea.c_str());
    // One figure a line in the layer.
    texto_cifras_ = traduce("Figures of the last second (F11 hides them):\n");
    for (size_t i = 0, fin; i <= linea.size(); i = fin + 2) {
        fin = std::min(linea.find("; ", i), linea.size());
        texto_cifras_ += linea.substr(i, fin - i) + (fin < linea.size() ? "\n" : "");
    }
    if (!cifras_) return;
    capa_lista_ = capa{};
    redibuja_ = true;
    if (gpu_) dibuja_gpu();
}

}  // namespace pc
