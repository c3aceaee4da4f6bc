// Fuzz target: any bytes as a key script. A refusal names the script and quotes little; an
// accepted script reads as a run reads it, the same events as its lines parsed one by one and
// sorted by refresh, keys and mouse each in their order.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/entradas/guion.h"

namespace {

bool iguales(const pc::evento_entrada& a, const pc::evento_entrada& b) {
    return a.tipo == b.tipo && a.refresco == b.refresco && a.codigo == b.codigo &&
           a.extendida == b.extendida && a.pulsada == b.pulsada && a.x == b.x && a.y == b.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const std::string texto(reinterpret_cast<const char*>(datos), n);
    pc::guion_teclas g;
    std::string error;
    if (!pc::lee_guion(texto, "fuzz", g, error)) {
        if (error.rfind("fuzz", 0) != 0 || error.size() > 512) abort();
        return 0;
    }
    std::vector<pc::evento_entrada> lineas;
    for (size_t i = 0; i <= texto.size();) {
        size_t fin = std::min(texto.find('\n', i), texto.size());
        pc::evento_entrada e;
        auto r = pc::lee_linea_guion(std::string_view(texto).substr(i, fin - i), e, error);
        if (r == pc::linea_guion::mala) abort();
        if (r == pc::linea_guion::evento) lineas.push_back(e);
        i = fin + 1;
    }
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const auto& a, const auto& b) { return a.refresco < b.refresco; });
    pc::lector_guion lector(g);
    for (bool de_raton : {false, true}) {
        std::vector<pc::evento_entrada> previstos;
        for (const pc::evento_entrada& e : lineas)
            if ((e.tipo != pc::evento_entrada::tecla) == de_raton) previstos.push_back(e);
        pc::evento_entrada e;
        size_t i = 0;
        while (lector.siguiente(de_raton, INT64_MAX, e)) {
            if (i == previstos.size() || !iguales(e, previstos[i++])) abort();
            if (e.tipo == pc::evento_entrada::tecla   ? e.codigo >= 0x80
                : e.tipo == pc::evento_entrada::boton ? e.codigo > 2
                                                      : e.x > 639 || e.y > 199)
                abort();
        }
        if (i != previstos.size()) abort();
    }
    return 0;
}
