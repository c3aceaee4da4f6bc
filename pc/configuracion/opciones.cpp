#include "pc/configuracion/opciones.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <type_traits>

#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/atajos.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// Where an option keeps its value: in the machine's settings, or among the options.
template <class T>
T& en(opciones& o, T configuracion::*campo) {
    return o.conf.*campo;
}
template <class T>
T& en(opciones& o, T opciones::*campo) {
    return o.*campo;
}

template <auto campo, auto valor>
constexpr opcion_host bandera(const char* nombre, const char* ayuda, const char* corto = nullptr) {
    return {.nombre = nombre,
            .tipo = opcion_host::bandera,
            .argumento = nullptr,
            .ayuda = ayuda,
            .corto = corto,
            .aplica = [](opciones& o, const std::string&, long long, long long) {
                en(o, campo) = valor;
            }};
}

template <auto campo>
constexpr opcion_host texto(const char* nombre, const char* argumento, const char* ayuda,
                            const char* si_vacio = nullptr) {
    return {.nombre = nombre,
            .tipo = opcion_host::texto,
            .argumento = argumento,
            .ayuda = ayuda,
            .si_vacio = si_vacio,
            .aplica = [](opciones& o, const std::string& v, long long, long long) {
                en(o, campo) = v;
            }};
}

template <auto campo>
constexpr opcion_host numero(const char* nombre, const char* argumento, const char* ayuda,
                             long long minimo, long long maximo) {
    return {.nombre = nombre,
            .tipo = opcion_host::numero,
            .argumento = argumento,
            .ayuda = ayuda,
            .minimo = minimo,
            .maximo = maximo,
            .aplica =
                [](opciones& o, const std::string&, long long v, long long) {
                    auto& destino = en(o, campo);
                    destino = std::remove_reference_t<decltype(destino)>(v);
                },
            .inicial = [](const configuracion& c) { return (long long)(c.*campo); }};
}

constexpr opcion_host tabla[] = {
    bandera<&configuracion::sin_ventana, true>(
        "--headless", "no window, no audio device, no real time: as fast as the host can"),
    texto<&configuracion::datos>("--data", "DIR",
                                 "run in DIR, where the program finds its files (by default the "
                                 "data directory that came with it, or BROL_DATOS)"),
    texto<&opciones::guion>("--keys", "FILE",
                            "key script: lines 'REFRESH KEY down|up', '#' starts a comment",
                            "--keys needs a file name"),
    numero<&configuracion::max_refrescos>("--frames", "N",
                                          "stop after N display refreshes, with exit status 124", 0,
                                          limite_refrescos),
    texto<&configuracion::captura>("--capture", "DIR", "write each refresh as DIR/NNNNNN.png",
                                   "--capture needs a directory"),
    texto<&configuracion::grabacion>("--record", "FILE.gif",
                                     "record the refreshes as an animated GIF",
                                     "--record needs a file name"),
    {.nombre = "--capture-range",
     .tipo = opcion_host::rango,
     .argumento = "A:B",
     .ayuda = "capture or record only refreshes A to B (both included)",
     .minimo = 0,
     .maximo = limite_refrescos,
     .aplica =
         [](opciones& o, const std::string&, long long a, long long b) {
             o.conf.captura_desde = a;
             o.conf.captura_hasta = b;
         }},
    texto<&configuracion::wav>(
        "--wav", "FILE.wav",
        "write the speaker's sound as a WAV file (16-bit mono, 48 kHz; past 4 GB the run fails)",
        "--wav needs a file name"),
    numero<&configuracion::convencional_kb>(
        "--conventional", "KB", "free conventional memory for the heap", 1, max_convencional_kb),
    numero<&configuracion::xms_kb>("--xms", "KB", "extended memory", 0, 65535),
    numero<&configuracion::xms_handles>("--xms-handles", "N", "extended memory handles", 1, 255),
    bandera<&configuracion::xms, false>("--no-xms", "no extended memory driver"),
    bandera<&configuracion::raton, false>("--no-mouse", "no mouse driver"),
    texto<&configuracion::registro_teclas>(
        "--record-keys", "FILE",
        "write every key and mouse event that reaches the machine as a key script, which "
        "--keys FILE --headless replays to the same frames",
        "--record-keys needs a file name"),
    numero<&configuracion::escala>("--scale", "N", "window size: N times 320 x 240", 1, max_escala),
    bandera<&configuracion::pantalla_completa, true>(
        "--fullscreen", "start in desktop fullscreen (Alt+Enter toggles it)"),
    bandera<&configuracion::escalado_entero, true>("--integer-scaling",
                                                   "whole multiples only, no filtering"),
    numero<&configuracion::volumen>("--volume", "N", "the sound's volume, in percent", 0, 100),
    bandera<&configuracion::silencio, true>("--mute", "start muted (Ctrl+F8 toggles it)"),
    texto<&configuracion::carpeta_fotos>(
        "--screenshots", "DIR",
        "the folder of the hotkeys' screenshots and recordings (default $XDG_PICTURES_DIR/brol "
        "or ~/Pictures/brol)",
        "--screenshots needs a directory"),
    bandera<&configuracion::pantalla_final, false>(
        "--no-end-screen", "close the window at once on a fatal stop, without keeping its message"),
    {.nombre = "--config",
     .tipo = opcion_host::texto,
     .argumento = "FILE",
     .ayuda = "read the settings from FILE, not from $XDG_CONFIG_HOME/brol/brol.conf "
              "(~/.config/brol/brol.conf)",
     .si_vacio = "--config needs a file name",
     .aplica =
         [](opciones& o, const std::string& v, long long, long long) {
             o.ajustes = v;
             o.con_ajustes = true;
         }},
    bandera<&opciones::imprime_ajustes, true>(
        "--print-config", "print the settings in force, in the settings file's form, and exit"),
    bandera<&opciones::escribe_ajustes, true>(
        "--save-config", "write the settings in force to the settings file, and exit"),
    bandera<&configuracion::estadisticas, true>(
        "--stats",
        "at exit, one line on standard error: refreshes, frames presented, virtual, real and "
        "CPU seconds"),
    bandera<&opciones::ayuda, true>("--help", "this help", "-h"),
    bandera<&opciones::version, true>("--version", "the program's name and version"),
};

const opcion_host* busca(const std::string& nombre) {
    for (const opcion_host& o : tabla)
        if (nombre == o.nombre || (o.corto && nombre == o.corto)) return &o;
    return nullptr;
}

bool lee_numero(const std::string& texto, long long minimo, long long maximo, long long& valor) {
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* fin = nullptr;
    valor = std::strtoll(texto.c_str(), &fin, 10);
    return errno == 0 && *fin == '\0' && valor >= minimo && valor <= maximo;
}

// `primera`, then the words of `texto` up to 100 columns a line, the lines after the first
// beginning at column `sangria`.
std::string envuelve(std::string primera, const std::string& texto, size_t sangria) {
    constexpr size_t columnas = 100;
    std::string r, linea = std::move(primera);
    bool vacia = false;  // a continued line with no word yet
    for (size_t i = 0; i < texto.size();) {
        size_t fin = std::min(texto.find(' ', i), texto.size());
        if (!vacia && linea.size() + 1 + (fin - i) > columnas) {
            r += linea + "\n";
            linea.assign(sangria - 1, ' ');
            vacia = true;
        }
        linea += ' ';
        linea.append(texto, i, fin - i);
        vacia = false;
        i = fin + 1;
    }
    return r + linea + "\n";
}

std::string ayuda() {
    constexpr size_t margen = 25;  // where the options' lines begin
    std::string t = "Host options (the program itself reads no command line):\n";
    for (const opcion_host& o : tabla) {
        std::string izquierda = std::string("  ") + o.nombre;
        if (o.corto) izquierda += std::string(", ") + o.corto;
        if (o.argumento) izquierda += std::string(" ") + o.argumento;
        if (izquierda.size() < margen - 1) izquierda.resize(margen - 1, ' ');
        t += envuelve(izquierda, ayuda_de(o), margen);
    }
    t += "A script's mouse lines: 'REFRESH mouse X Y' (X 0-639, Y 0-199, the driver's units) and\n"
         "  'REFRESH lbutton|rbutton|mbutton down|up'\n";
    t += envuelve("Keys of a script:", lista_teclas(), 2);
    t += "Keys of the window, which the host takes and the program never sees:\n";
    for (const linea_atajo& l : lineas_atajos()) {
        std::string izquierda = "  " + l.teclas;
        if (izquierda.size() < margen - 1) izquierda.resize(margen - 1, ' ');
        t += envuelve(izquierda, l.ayuda, margen);
    }
    return t;
}

}  // namespace

std::span<const opcion_host> opciones_host() { return tabla; }

std::string ayuda_de(const opcion_host& o) {
    std::string linea = o.ayuda;
    if (o.inicial) {
        long long valor = o.inicial(configuracion{});
        if (valor >= o.minimo && valor <= o.maximo)
            linea += (valor == o.maximo ? " (default and most " : " (default ") +
                     std::to_string(valor) + ")";
    }
    return linea;
}

const char* const texto_ayuda = [] {
    static const std::string texto = ayuda();
    return texto.c_str();
}();

namespace {

bool lee_argumentos(int argc, char** argv, opciones& o, bool& con_rango, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string opcion = argv[i], valor;
        bool tiene_valor = false;
        size_t igual = opcion.find('=');
        if (opcion.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = opcion.substr(igual + 1);
            opcion.resize(igual);
            tiene_valor = true;
        }
        const opcion_host* op = busca(opcion);
        if (!op) return error = "unknown option '" + std::string(argv[i]) + "'", false;
        long long a = 0, b = 0;
        if (op->tipo == opcion_host::bandera) {
            if (tiene_valor) return error = opcion + " takes no value", false;
            op->aplica(o, valor, a, b);
            continue;
        }
        if (!tiene_valor) {
            if (i + 1 >= argc) return error = opcion + " needs a value", false;
            valor = argv[++i];
        }
        if (op->tipo == opcion_host::numero && !lee_numero(valor, op->minimo, op->maximo, a))
            return error = opcion + ": '" + valor + "' is not a number from " +
                           std::to_string(op->minimo) + " to " + std::to_string(op->maximo),
                   false;
        if (op->tipo == opcion_host::rango) {
            size_t dos = valor.find(':');
            if (dos == std::string::npos ||
                !lee_numero(valor.substr(0, dos), op->minimo, op->maximo, a) ||
                !lee_numero(valor.substr(dos + 1), op->minimo, op->maximo, b) || a > b)
                return error = opcion + ": '" + valor + "' is not A:B with A <= B", false;
            con_rango = true;
        }
        if (op->tipo == opcion_host::texto && valor.empty() && op->si_vacio)
            return error = op->si_vacio, false;
        op->aplica(o, valor, a, b);
    }
    return true;
}

}  // namespace

// The command line is read twice: first for the settings file it may name, then over what
// that file set.
bool lee_opciones(int argc, char** argv, opciones& o, std::string& error) {
    bool con_rango = false;
    opciones primera = o;
    if (!lee_argumentos(argc, argv, primera, con_rango, error)) return false;
    if (primera.ayuda || primera.version) return o = primera, true;
    o.con_ajustes = primera.con_ajustes;
    o.ajustes = primera.con_ajustes ? primera.ajustes : fichero_ajustes_usual();
    // A file named to be saved need not be there yet.
    bool opcional = !o.con_ajustes || primera.escribe_ajustes;
    if (!o.ajustes.empty() && !lee_ajustes(o.ajustes, opcional, o.conf, error)) return false;
    if (!lee_argumentos(argc, argv, o, con_rango, error)) return false;
    configuracion& c = o.conf;
    if (con_rango && c.captura.empty() && c.grabacion.empty())
        return error = "--capture-range needs --capture or --record", false;
    if (!o.guion.empty()) {
        std::shared_ptr<fuente_guion> fuente = fuente_guion::abre(o.guion, error);
        if (!fuente) return error = "--keys: " + error, false;
        if (!prepara_guion(fuente, c.guion, error)) return false;
    }
    return true;
}

}  // namespace pc
