#include "pc/opciones.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pc {

const char* const texto_ayuda =
    "Host options (the program itself reads no command line):\n"
    "  --headless             no window, no audio device, no real time: as fast as the host can\n"
    "  --data DIR             run in DIR, where the program finds its files\n"
    "  --keys FILE            key script: lines 'REFRESH KEY down|up', '#' starts a comment\n"
    "  --frames N             stop after N display refreshes, with exit status 124\n"
    "  --capture DIR          write each refresh as DIR/NNNNNN.png\n"
    "  --record FILE.gif      record the refreshes as an animated GIF\n"
    "  --capture-range A:B    capture or record only refreshes A to B (both included)\n"
    "  --wav FILE.wav         write the speaker's sound as a WAV file (16-bit mono, 48 kHz)\n"
    "  --conventional KB      free conventional memory for the heap (default and most 560)\n"
    "  --xms KB               extended memory (default 16384)\n"
    "  --xms-handles N        extended memory handles (default 32)\n"
    "  --no-xms               no extended memory driver\n"
    "  --no-mouse             no mouse driver\n"
    "  --scale N              window size: N times 320 x 240 (default 3)\n"
    "  --fullscreen           start in desktop fullscreen (Alt+Enter toggles it)\n"
    "  --integer-scaling      whole multiples only, no filtering\n"
    "  --stats                at exit, one line on standard error: refreshes, frames presented,\n"
    "                         virtual, real and CPU seconds\n"
    "  --help, --version\n"
    "A script's mouse lines: 'REFRESH mouse X Y' (X 0-639, Y 0-199, the driver's units) and\n"
    "  'REFRESH lbutton|rbutton|mbutton down|up'\n"
    "Keys of a script: esc enter space tab backspace up down left right (cursor block)\n"
    "  kp8 kp2 kp4 kp6 (keypad) home end pgup pgdn ins del f1-f12 lshift rshift ctrl alt a-z 0-9\n";

namespace {

bool numero(const std::string& texto, long long minimo, long long maximo, long long& valor) {
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* fin = nullptr;
    valor = std::strtoll(texto.c_str(), &fin, 10);
    return errno == 0 && *fin == '\0' && valor >= minimo && valor <= maximo;
}

}  // namespace

bool lee_opciones(int argc, char** argv, opciones& o, std::string& error) {
    configuracion& c = o.conf;
    bool con_rango = false;
    for (int i = 1; i < argc; ++i) {
        std::string opcion = argv[i], valor;
        bool tiene_valor = false;
        size_t igual = opcion.find('=');
        if (opcion.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = opcion.substr(igual + 1);
            opcion.resize(igual);
            tiene_valor = true;
        }
        auto toma = [&](std::string& destino) {
            if (tiene_valor) return destino = valor, true;
            if (i + 1 >= argc) return error = opcion + " needs a value", false;
            destino = argv[++i];
            return true;
        };
        auto entero = [&](long long minimo, long long maximo, long long& v) {
            std::string texto;
            if (!toma(texto)) return false;
            if (numero(texto, minimo, maximo, v)) return true;
            error = opcion + ": '" + texto + "' is not a number from " + std::to_string(minimo) +
                    " to " + std::to_string(maximo);
            return false;
        };
        auto sin_valor = [&]() {
            if (tiene_valor) error = opcion + " takes no value";
            return !tiene_valor;
        };
        long long v;
        if (opcion == "--headless") {
            if (!sin_valor()) return false;
            c.sin_ventana = true;
        } else if (opcion == "--data") {
            if (!toma(c.datos)) return false;
        } else if (opcion == "--keys") {
            if (!toma(o.guion)) return false;
        } else if (opcion == "--frames") {
            if (!entero(0, 1LL << 40, v)) return false;
            c.max_refrescos = v;
        } else if (opcion == "--capture") {
            if (!toma(c.captura)) return false;
            if (c.captura.empty()) return error = "--capture needs a directory", false;
        } else if (opcion == "--record") {
            if (!toma(c.grabacion)) return false;
            if (c.grabacion.empty()) return error = "--record needs a file name", false;
        } else if (opcion == "--wav") {
            if (!toma(c.wav)) return false;
            if (c.wav.empty()) return error = "--wav needs a file name", false;
        } else if (opcion == "--capture-range") {
            std::string rango;
            if (!toma(rango)) return false;
            size_t dos = rango.find(':');
            long long a, b;
            if (dos == std::string::npos || !numero(rango.substr(0, dos), 0, 1LL << 40, a) ||
                !numero(rango.substr(dos + 1), 0, 1LL << 40, b) || a > b)
                return error = "--capture-range: '" + rango + "' is not A:B with A <= B", false;
            c.captura_desde = a;
            c.captura_hasta = b;
            con_rango = true;
        } else if (opcion == "--conventional") {
            if (!entero(1, max_convencional_kb, v)) return false;
            c.convencional_kb = uint32_t(v);
        } else if (opcion == "--xms") {
            if (!entero(0, 65535, v)) return false;
            c.xms_kb = uint32_t(v);
        } else if (opcion == "--xms-handles") {
            if (!entero(1, 255, v)) return false;
            c.xms_handles = uint32_t(v);
        } else if (opcion == "--no-xms") {
            if (!sin_valor()) return false;
            c.xms = false;
        } else if (opcion == "--no-mouse") {
            if (!sin_valor()) return false;
            c.raton = false;
        } else if (opcion == "--scale") {
            if (!entero(1, 16, v)) return false;
            c.escala = int(v);
        } else if (opcion == "--fullscreen") {
            if (!sin_valor()) return false;
            c.pantalla_completa = true;
        } else if (opcion == "--integer-scaling") {
            if (!sin_valor()) return false;
            c.escalado_entero = true;
        } else if (opcion == "--stats") {
            if (!sin_valor()) return false;
            c.estadisticas = true;
        } else if (opcion == "--help" || opcion == "-h") {
            o.ayuda = true;
        } else if (opcion == "--version") {
            o.version = true;
        } else {
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
    }
    if (con_rango && c.captura.empty() && c.grabacion.empty())
        return error = "--capture-range needs --capture or --record", false;
    if (!o.guion.empty()) {
        std::ifstream f(o.guion, std::ios::binary);
        if (!f) return error = "--keys: cannot read " + o.guion + ": " + strerror(errno), false;
        std::ostringstream texto;
        texto << f.rdbuf();
        if (!lee_guion(texto.str(), o.guion, c.guion, error, &c.guion_raton)) return false;
    }
    return true;
}

}  // namespace pc
