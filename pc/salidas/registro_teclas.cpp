// --record-keys: what reached the machine, written as a key script that replays it.
#include "pc/salidas/registro_teclas.h"

#include "pc/entradas/teclas.h"
#include "pc/nucleo/ajustes_maquina.h"

namespace pc {

namespace {

// The host options that change what the machine does, as this run had them.
std::string opciones_maquina(const ajustes_maquina& c) {
    const ajustes_maquina usual;
    std::string r;
    if (c.convencional_kb != usual.convencional_kb)
        r += " --conventional " + std::to_string(c.convencional_kb);
    if (!c.xms) r += " --no-xms";
    if (c.xms && c.xms_kb != usual.xms_kb) r += " --xms " + std::to_string(c.xms_kb);
    if (c.xms && c.xms_handles != usual.xms_handles)
        r += " --xms-handles " + std::to_string(c.xms_handles);
    if (!c.raton) r += " --no-mouse";
    return r;
}

// A path as a shell reads it back: as it is when it holds nothing the shell would change,
// else between single quotes.
std::string para_shell(const std::string& ruta) {
    bool llano = !ruta.empty() && ruta.find_first_not_of(
                                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"
                                      "OPQRSTUVWXYZ0123456789/._-+:,@%") == std::string::npos;
    if (llano) return ruta;
    std::string r = "'";
    for (char ch : ruta) r += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return r + "'";
}

}  // namespace

bool registro_teclas::prepara(const std::string& ruta, const ajustes_maquina& c,
                              std::string& error) {
    if (!abre(ruta, error)) return false;
    escribe_linea("# " + c.titulo +
                  ": the keys and the mouse as they reached the machine, by refresh");
    escribe_linea("# replay: " + c.titulo + " --headless --keys " + para_shell(ruta) +
                  opciones_maquina(c) + " (in the same data directory)");
    return true;
}

void registro_teclas::escribe_linea(const std::string& linea) {
    std::string l = linea + "\n";
    escribe(l.data(), l.size());
}

void registro_teclas::anota(const evento_entrada& e) {
    static constexpr const char* botones[] = {"lbutton", "rbutton", "mbutton"};
    std::string linea = std::to_string(e.refresco) + " ";
    switch (e.tipo) {
        case evento_entrada::movimiento:
            linea += "mouse " + std::to_string(e.x) + " " + std::to_string(e.y);
            break;
        case evento_entrada::boton:
            linea += std::string(botones[e.codigo % 3]) + (e.pulsada ? " down" : " up");
            break;
        case evento_entrada::tecla: {
            const tecla_pc* t = busca_tecla_codigo(e.codigo, e.extendida);
            if (!t) return;  // every key that reaches the machine is in the table
            linea += std::string(t->nombre) + (e.pulsada ? " down" : " up");
            break;
        }
    }
    escribe_linea(linea);
}

void registro_teclas::anota_dato(const std::string& nombre, const std::string& huella) {
    // A name that would break its line is left out: the replay cannot check it.
    if (huella.empty() || nombre.find_first_of("\r\n") != std::string::npos) return;
    escribe_linea("# data " + nombre + " fnv1a64 " + huella);
}

void registro_teclas::anota_fin(int64_t refresco, int estado, bool del_programa) {
    std::string k = std::to_string(refresco), s = std::to_string(estado);
    if (del_programa)
        escribe_linea("# the program ended before refresh " + k + " with status " + s);
    else
        escribe_linea("# the run was stopped at refresh " + k + " with status " + s +
                      "; a replay stops there with --frames " + k);
}

std::unique_ptr<registro_teclas> crea_registro_teclas(const std::string& ruta,
                                                      const ajustes_maquina& c,
                                                      std::string& error) {
    auto r = std::make_unique<registro_teclas>();
    if (!r->prepara(ruta, c, error)) return nullptr;
    return r;
}

}  // namespace pc
