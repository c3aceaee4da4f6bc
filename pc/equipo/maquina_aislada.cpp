// A machine for tools: headless, silent, and ended with the object.
#include "pc/arranque.h"
#include "pc/dos/dos.h"
#include "pc/equipo/equipo.h"
#include "pc/nucleo/maquina.h"

namespace pc {

maquina_aislada::maquina_aislada() {
    ajustes_maquina ajustes;
    ajustes.eco = false;
    arranca_maquina(ajustes, nullptr);
}

maquina_aislada::~maquina_aislada() { detiene_maquina(); }

bool maquina_aislada::ejecuta(const std::function<void()>& f, std::string& salida) {
    try {
        f();
        return true;
    } catch (const fin_programa&) {
        salida = dos().salida;
        return false;
    }
}

}  // namespace pc
