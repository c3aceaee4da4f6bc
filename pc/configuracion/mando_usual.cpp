// The gamepad's usual keys, the configuration's default: a file of its own, so that a host
// with no settings file (the page) takes the default without the settings' reader.
#include <cstring>
#include <string>

#include "pc/configuracion/configuracion.h"
#include "pc/entradas/teclas.h"

namespace pc {

mapa_mando mando_usual() {
    mapa_mando m{};
    auto pon = [&](const char* boton, const char* tecla) {
        for (size_t i = 0; i < n_botones_mando; ++i)
            if (!strcmp(botones_mando[i], boton)) m[i] = busca_tecla_pc(tecla);
    };
    for (const char* prefijo : {"dp", "stick"}) {
        pon((std::string(prefijo) + "up").c_str(), "up");
        pon((std::string(prefijo) + "down").c_str(), "down");
        pon((std::string(prefijo) + "left").c_str(), "left");
        pon((std::string(prefijo) + "right").c_str(), "right");
    }
    pon("a", "space");
    pon("b", "enter");
    pon("start", "enter");
    pon("back", "esc");
    return m;
}

}  // namespace pc
