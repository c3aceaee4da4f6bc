// The page's start-up: its one module holds brol1, brol2 and efectos (pc/web/modulo.cmake),
// and the first argument names the one to run. Each program's main calls pc::ejecuta as
// natively; here it builds the machine on the page with the usual settings, since the page
// has no host options, settings file or outputs.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "pc/arranque.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/altavoz.h"
#include "pc/nucleo/entradas.h"
#include "pc/nucleo/maquina.h"
#include "pc/web/web.h"

namespace programa_brol1 {
#include "pc/web/programa_web.h"
int main(int argc, char** argv);
}  // namespace programa_brol1
namespace programa_brol2 {
#include "pc/web/programa_web.h"
int main(int argc, char** argv);
}  // namespace programa_brol2
namespace programa_efectos {
#include "pc/web/programa_web.h"
int main(int argc, char** argv);
}  // namespace programa_efectos

namespace {

using lista_estaticos = std::vector<std::pair<void*, uint32_t>>;

struct programa {
    const char* nombre;
    int (*principal)(int, char**);
    lista_estaticos& (*estaticos)();
};
constexpr programa programas[] = {
    {"brol1", programa_brol1::main, programa_brol1::pc::estaticos},
    {"brol2", programa_brol2::main, programa_brol2::pc::estaticos},
    {"efectos", programa_efectos::main, programa_efectos::pc::estaticos},
};

const lista_estaticos* elegido = nullptr;  // the static data of the program that runs

}  // namespace

namespace pc {

const char* const texto_ayuda = "  (the page takes no host options)\n";

int ejecuta(int argc, char**, const char* nombre, void (*principal)()) {
    if (argc > 1) {
        fprintf(stderr, "%s: the page takes no host options\n", nombre);
        return 2;
    }
    configuracion conf;
    conf.titulo = nombre;
    std::string error;
    std::unique_ptr<anfitrion> el_anfitrion = crea_web(conf, error);
    for (auto [puntero, tamano] : *elegido) registra_estatico(puntero, tamano);
    arranca_maquina(conf, el_anfitrion.get());
    // The page's keys, mouse, touch and gamepad, and its Parar button, come from the host.
    registra_fuente(el_anfitrion.get());
    int estado = 0;
    bool del_programa = false;
    try {
        principal();
        del_programa = true;
    } catch (const fin_programa& fin) {
        estado = fin.estado;
        del_programa = fin.del_programa;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", nombre, e.what());
        estado = 3;
    }
    // The screen as the program left it, and the sound up to the end of the run.
    if (del_programa && !reparte_ultimo_cuadro()) estado = 1;
    if (!reparte_sonido(vacia_altavoz()) || !completa_sumideros()) estado = 1;
    detiene_maquina();
    return estado;
}

}  // namespace pc

int main(int argc, char** argv) {
    for (const programa& p : programas) {
        if (argc > 0 && std::strcmp(argv[0], p.nombre) == 0) {
            elegido = &p.estaticos();
            return p.principal(argc, argv);
        }
    }
    fprintf(stderr, "brol: name brol1, brol2 or efectos\n");
    return 2;
}
