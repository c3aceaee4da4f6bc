// The host options' table, the help made from it, and the command line read over the settings
// file.
#include "pc/configuracion/opciones.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "pc/ayuda.h"
#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/atajos.h"
#include "pc/configuracion/cita.h"
#include "pc/idioma.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// Where an option keeps its value: in the machine's settings, or among the options.
template <class T>
T& en(opciones& o, T configuracion::*campo) {
    // `campo` is a pointer to a member, so overload resolution on its class picks the object that
    // holds it; the reference returned lets `aplica` assign through it.
    return o.conf.*campo;
}
template <class T>
T& en(opciones& o, T ajustes_maquina::*campo) {
    // A pointer to an inherited member has the type of the base that declares it, so
    // `&configuracion::xms` can arrive here as a member of `ajustes_maquina`; `o.conf` is still
    // the object it applies to.
    return o.conf.*campo;
}
template <class T>
T& en(opciones& o, T opciones::*campo) {
    return o.*campo;
}

// Whether a field is one of the machine's settings, which the settings file may keep.
template <class T>
constexpr bool en_configuracion(T configuracion::*) {
    // The argument's type alone decides the answer and its value is never read, which lets `if
    // constexpr` call this on a template parameter.
    return true;
}
template <class T>
constexpr bool en_configuracion(T ajustes_maquina::*) {
    return true;
}
template <class T>
constexpr bool en_configuracion(T opciones::*) {
    return false;
}

// A flag: with a key, a setting of yes or no, the field's own value.
template <auto campo, auto valor>
constexpr opcion_host bandera(const char* nombre, const char* ayuda, const char* corto = nullptr,
                              const char* clave = nullptr) {
    // `campo` and `valor` are template parameters, so the lambdas below capture nothing and
    // convert to the plain function pointers that `opcion_host` holds. A run-time parameter such
    // as `clave` could not be used inside them; it has to be stored in the entry.
    opcion_host r{.nombre = nombre,
                  .tipo = opcion_host::bandera,
                  .argumento = nullptr,
                  .ayuda = ayuda,
                  .corto = corto,
                  .aplica = [](opciones& o, const std::string&, long long, long long) {
                      en(o, campo) = valor;
                  }};
    // For a field of `opciones` this branch must be discarded at compile time: `c.*campo` on a
    // `configuracion` would not compile there. Such an option keeps a null `clave`, `lee_ajuste`
    // and `escribe_ajuste`.
    if constexpr (en_configuracion(campo)) {
        r.clave = clave;
        r.lee_ajuste = [](const opcion_host&, configuracion& c, std::string_view v,
                          std::string& error) {
            // The comma operator assigns first and then returns its right side, true. What is
            // stored is the field's value, not whether the flag was given: `--no-end-screen`
            // stores false, so its setting `end-screen` says the same with "no".
            if (v == "yes" || v == "true" || v == "on") return c.*campo = true, true;
            if (v == "no" || v == "false" || v == "off") return c.*campo = false, true;
            // Any other word, an empty one or "YES" in capitals included, is refused and leaves
            // the field as it was.
            return error = traduce("is not yes or no"), false;
        };
        r.escribe_ajuste = [](const opcion_host&, const configuracion& c) {
            return std::string(c.*campo ? "yes" : "no");
        };
    }
    return r;
}

// A free text. `si_vacio` is only stored here; `lee_argumentos` is what refuses an empty value
// with it, while `lee_ajuste` below accepts any text, empty too.
template <auto campo>
constexpr opcion_host texto(const char* nombre, const char* argumento, const char* ayuda,
                            const char* si_vacio = nullptr, const char* clave = nullptr) {
    opcion_host r{.nombre = nombre,
                  .tipo = opcion_host::texto,
                  .argumento = argumento,
                  .ayuda = ayuda,
                  .si_vacio = si_vacio,
                  .aplica = [](opciones& o, const std::string& v, long long, long long) {
                      en(o, campo) = v;
                  }};
    if constexpr (en_configuracion(campo)) {
        r.clave = clave;
        r.lee_ajuste = [](const opcion_host&, configuracion& c, std::string_view v, std::string&) {
            c.*campo = std::string(v);
            return true;
        };
        r.escribe_ajuste = [](const opcion_host&, const configuracion& c) { return c.*campo; };
    }
    return r;
}

// A whole number within a range. `inicial` reads the field from a `configuracion` outside the `if
// constexpr`, so `campo` must belong to it or to its base, not to `opciones`.
template <auto campo>
constexpr opcion_host numero(const char* nombre, const char* argumento, const char* ayuda,
                             long long minimo, long long maximo, const char* clave = nullptr) {
    opcion_host r{.nombre = nombre,
                  .tipo = opcion_host::numero,
                  .argumento = argumento,
                  .ayuda = ayuda,
                  .minimo = minimo,
                  .maximo = maximo,
                  .aplica =
                      [](opciones& o, const std::string&, long long v, long long) {
                          auto& destino = en(o, campo);
                          // The cast to the field's own type checks nothing, so the range given in
                          // the table has to fit that type; the value was held to the range before
                          // `aplica` is called.
                          destino = std::remove_reference_t<decltype(destino)>(v);
                      },
                  .inicial = [](const configuracion& c) { return (long long)(c.*campo); }};
    if constexpr (en_configuracion(campo)) {
        r.clave = clave;
        // The range comes from the entry passed as `o`, since a lambda without captures cannot
        // hold `minimo` and `maximo` itself.
        r.lee_ajuste = [](const opcion_host& o, configuracion& c, std::string_view v,
                          std::string& error) {
            // Parsed into a local first, so a refused number leaves the setting untouched.
            long long n = 0;
            if (!lee_numero(v, o.minimo, o.maximo, n))
                return error = traduce("is not a number from ") + std::to_string(o.minimo) +
                               traduce(" to ") + std::to_string(o.maximo),
                       false;
            c.*campo = std::remove_reference_t<decltype(c.*campo)>(n);
            return true;
        };
        r.escribe_ajuste = [](const opcion_host&, const configuracion& c) {
            return std::to_string(c.*campo);
        };
    }
    return r;
}

// A choice among a few words: the field's value is the place of its word in `palabras`, the
// first the default, which an empty value gives too.
template <auto campo, const auto& palabras>
bool lee_eleccion(configuracion& c, std::string_view v, std::string& error) {
    constexpr size_t n = std::size(palabras);
    // The position found becomes the field's value: "cpu" among `dibujos` gives 2. The empty text
    // matches at position 0, before any other word is tried.
    for (size_t i = 0; i < n; ++i)
        if (v == palabras[i] || (i == 0 && v.empty()))
            return c.*campo = std::remove_reference_t<decltype(c.*campo)>(i), true;
    error = traduce("is not");
    // Joins the accepted words into the refusal: three give "is not auto, gpu or cpu", two give
    // "is not exact or blend".
    for (size_t i = 0; i < n; ++i)
        error += std::string(i == 0 ? " " : i + 1 < n ? ", " : traduce(" or ")) + palabras[i];
    return false;
}

// There is no `si_vacio` here, so an empty value on the command line gets as far as `lee_eleccion`
// and selects the first word.
template <auto campo, const auto& palabras>
constexpr opcion_host eleccion(const char* nombre, const char* argumento, const char* ayuda,
                               const char* clave) {
    return {
        .nombre = nombre,
        .tipo = opcion_host::texto,
        .argumento = argumento,
        .ayuda = ayuda,
        .aplica =
            [](opciones& o, const std::string& v, long long, long long) {
                // `aplica` has no way to report a failure. It needs none: `lee_argumentos` has
                // already run `lee_ajuste` on the same text and stopped if the word was not in the
                // list.
                std::string error;
                lee_eleccion<campo, palabras>(o.conf, v, error);
            },
        .clave = clave,
        .lee_ajuste = [](const opcion_host&, configuracion& c, std::string_view v,
                         std::string& error) { return lee_eleccion<campo, palabras>(c, v, error); },
        .escribe_ajuste =
            [](const opcion_host&, const configuracion& c) {
                // Indexes without a bounds check, so the field must hold the position of one of
                // the words, as `lee_eleccion` stores it.
                return std::string(palabras[size_t(c.*campo)]);
            }};
}

// The order of these words is part of their meaning, as the position is the value stored in the
// field: add new ones at the end unless the field's values move with them. Being arrays with
// static storage, they can be template arguments by reference.
constexpr const char* dibujos[] = {"auto", "gpu", "cpu"};
constexpr const char* ritmos[] = {"exact", "blend"};
constexpr const char* aspectos[] = {"sharp", "crt"};

// The order here is the order of the help. The table is constant, so its texts are only marked
// with `traduce_luego`; `traduce` is applied when they are used, in `ayuda_de` and in
// `lee_argumentos`. An entry with a `clave` is also a setting of the file and needs both
// `lee_ajuste` and `escribe_ajuste`.
constexpr opcion_host tabla[] = {
    bandera<&configuracion::sin_ventana, true>(
        "--headless",
        traduce_luego("no window, no audio device, no real time: as fast as the host can")),
    texto<&configuracion::datos>(
        "--data", "DIR",
        traduce_luego("run in DIR, where the program finds its files (by default the "
                      "data directory that came with it, or BROL_DATOS)")),
    texto<&opciones::guion>(
        "--keys", "FILE",
        traduce_luego("key script: lines 'REFRESH KEY down|up', '#' starts a comment"),
        traduce_luego("--keys needs a file name")),
    numero<&configuracion::max_refrescos>(
        "--frames", "N", traduce_luego("stop after N display refreshes, with exit status 124"), 0,
        limite_refrescos),
    texto<&configuracion::captura>("--capture", "DIR",
                                   traduce_luego("write each refresh as DIR/NNNNNN.png"),
                                   traduce_luego("--capture needs a directory")),
    texto<&configuracion::grabacion>("--record", "FILE.gif",
                                     traduce_luego("record the refreshes as an animated GIF"),
                                     traduce_luego("--record needs a file name")),
    {.nombre = "--capture-range",
     .tipo = opcion_host::rango,
     .argumento = "A:B",
     .ayuda = traduce_luego("capture or record only refreshes A to B (both included)"),
     .minimo = 0,
     .maximo = limite_refrescos,
     .aplica =
         [](opciones& o, const std::string&, long long a, long long b) {
             // Both ends arrive parsed and with a <= b, so "5:5" captures a single refresh. That
             // something is being captured at all is checked later, in `lee_opciones`.
             o.conf.captura_desde = a;
             o.conf.captura_hasta = b;
         }},
    texto<&configuracion::wav>("--wav", "FILE.wav",
                               traduce_luego("write the speaker's sound as a WAV file (16-bit "
                                             "mono, 48 kHz; past 4 GB the run fails)"),
                               traduce_luego("--wav needs a file name")),
    numero<&configuracion::convencional_kb>("--conventional", "KB",
                                            traduce_luego("free conventional memory for the heap"),
                                            1, max_convencional_kb),
    numero<&configuracion::xms_kb>("--xms", "KB", traduce_luego("extended memory"), 0, 65535),
    numero<&configuracion::xms_handles>("--xms-handles", "N",
                                        traduce_luego("extended memory handles"), 1, 255),
    bandera<&configuracion::xms, false>("--no-xms", traduce_luego("no extended memory driver")),
    bandera<&configuracion::raton, false>("--no-mouse", traduce_luego("no mouse driver")),
    texto<&configuracion::registro_teclas>(
        "--record-keys", "FILE",
        traduce_luego(
            "write every key and mouse event that reaches the machine as a key script, which "
            "--keys FILE --headless replays to the same frames"),
        traduce_luego("--record-keys needs a file name")),
    numero<&configuracion::escala>("--scale", "N", traduce_luego("window size: N times 320 x 240"),
                                   1, max_escala, "scale"),
    bandera<&configuracion::pantalla_completa, true>(
        "--fullscreen", traduce_luego("start in desktop fullscreen (Alt+Enter toggles it)"),
        nullptr, "fullscreen"),
    bandera<&configuracion::escalado_entero, true>(
        "--integer-scaling", traduce_luego("whole multiples only, no filtering"), nullptr,
        "integer-scaling"),
    numero<&configuracion::volumen>(
        "--volume", "N", traduce_luego("the sound's volume, in percent"), 0, 100, "volume"),
    bandera<&configuracion::silencio, true>(
        "--mute", traduce_luego("start muted (Ctrl+F8 toggles it)"), nullptr, "mute"),
    texto<&configuracion::carpeta_fotos>(
        "--screenshots", "DIR",
        traduce_luego(
            "the folder of the hotkeys' screenshots and recordings (default $XDG_PICTURES_DIR/brol "
            "or ~/Pictures/brol)"),
        traduce_luego("--screenshots needs a directory"), "screenshots"),
    {.nombre = "--screenshot-shape",
     .tipo = opcion_host::texto,
     .argumento = "SHAPE",
     .ayuda = traduce_luego(
         "4:3 or raw: the hotkeys' screenshots and GIFs as the window shows them (4:3: "
         "screenshots in "
         "blocks of whole pixels, 1600 x 1200 for 320 x 200, GIFs at 640 x 480) or as the "
         "machine scans them out (raw, as --capture and --record always are)"),
     .aplica = [](opciones& o, const std::string& v, long long,
                  long long) { o.conf.fotos_4_3 = v != "raw"; },
     .clave = "screenshot",
     .lee_ajuste =
         [](const opcion_host&, configuracion& c, std::string_view v, std::string& error) {
             // The check has to come before the assignment, which takes anything but "raw" as 4:3.
             // An empty value passes and so means 4:3.
             if (!v.empty() && v != "4:3" && v != "raw")
                 return error = traduce("is not 4:3 or raw"), false;
             return c.fotos_4_3 = v != "raw", true;
         },
     .escribe_ajuste =
         [](const opcion_host&, const configuracion& c) {
             return std::string(c.fotos_4_3 ? "4:3" : "raw");
         }},
    eleccion<&configuracion::dibujo_ventana, dibujos>(
        "--renderer", "WHERE",
        traduce_luego("auto, gpu or cpu: draw the window through OpenGL with vsync, or scale on "
                      "the CPU (auto, "
                      "the default: the GPU where OpenGL has one that is not the CPU's own)"),
        "renderer"),
    eleccion<&configuracion::ritmo_mezcla, ritmos>(
        "--pacing", "MODE",
        traduce_luego(
            "exact or blend: each vsync shows the newest refresh, those left out spread evenly "
            "(exact, the default; on the CPU each refresh as it ends), or mixes the two around "
            "its moment (blend, on the GPU or the CPU)"),
        "pacing"),
    eleccion<&configuracion::aspecto_crt, aspectos>(
        "--look", "LOOK",
        traduce_luego(
            "sharp or crt: the picture as it is (sharp, the default) or as a VGA monitor showed "
            "it, "
            "its 400 lines and a shadow mask (crt), as Ctrl+F5's screenshots then show it too"),
        "look"),
    bandera<&configuracion::pantalla_final, false>(
        "--no-end-screen",
        traduce_luego("close the window at once on a fatal stop, without keeping its message"),
        nullptr, "end-screen"),
    bandera<&opciones::sin_dialogos, true>(
        "--no-dialogs", traduce_luego("say a refused start on standard error only, with no message "
                                      "box (as BROL_SIN_DIALOGOS=1)")),
    {.nombre = "--config",
     .tipo = opcion_host::texto,
     .argumento = "FILE",
     .ayuda = traduce_luego("read the settings from FILE, not from $XDG_CONFIG_HOME/brol/brol.conf "
                            "(~/.config/brol/brol.conf)"),
     .si_vacio = traduce_luego("--config needs a file name"),
     .aplica =
         [](opciones& o, const std::string& v, long long, long long) {
             // This runs in both passes over the command line. The first one is what tells
             // `lee_opciones` which file to read; the second stores the same values again.
             o.ajustes = v;
             o.con_ajustes = true;
         }},
    bandera<&opciones::imprime_ajustes, true>(
        "--print-config",
        traduce_luego("print the settings in force, in the settings file's form, and exit")),
    bandera<&opciones::escribe_ajustes, true>(
        "--save-config",
        traduce_luego("write the settings in force to the settings file, and exit")),
    bandera<&configuracion::estadisticas, true>(
        "--stats",
        traduce_luego(
            "at exit, one line on standard error: refreshes, frames presented, virtual, real and "
            "CPU seconds; after a window's sound, one more: its queue's range, ratio and "
            "underruns; in a window, also a line a second of the figures F11 shows")),
    bandera<&opciones::ayuda, true>("--help", traduce_luego("this help"), "-h"),
    bandera<&opciones::version, true>("--version", traduce_luego("the program's name and version")),
};

// Names must match whole, with no abbreviations. `corto` is tested for null first because a
// `std::string` cannot be compared with a null pointer. The pointer returned is into the static
// table, so it stays valid.
const opcion_host* busca(const std::string& nombre) {
    for (const opcion_host& o : tabla)
        if (nombre == o.nombre || (o.corto && nombre == o.corto)) return &o;
    return nullptr;
}

std::string ayuda() {
    constexpr size_t margen = 25;  // where the options' lines begin
    std::string t = traduce("Host options (the program itself reads no command line):\n");
    for (const opcion_host& o : tabla) {
        std::string izquierda = std::string("  ") + o.nombre;
        if (o.corto) izquierda += std::string(", ") + o.corto;
        if (o.argumento) izquierda += std::string(" ") + o.argumento;
        // Pads to 24 columns, and the space `envuelve` puts before a word makes 25. A longer left
        // side is not cut: "  --screenshot-shape SHAPE" takes 26, and its help simply starts one
        // space later.
        if (izquierda.size() < margen - 1) izquierda.resize(margen - 1, ' ');
        t += envuelve(izquierda, ayuda_de(o), std::string(margen - 1, ' '));
    }
    // With " " as both beginnings and the space added before each word, these paragraphs are
    // indented by two columns.
    t += traduce("Key scripts:\n") + envuelve(" ", ayuda_guiones(), " ");
    t += envuelve(traduce("Keys of a script, in any case:"), ayuda_teclas_guion(), " ");
    t += traduce("Keys of the window, which the host takes and the program never sees:\n");
    for (const linea_atajo& l : lineas_atajos()) {
        std::string izquierda = "  " + l.teclas;
        if (izquierda.size() < margen - 1) izquierda.resize(margen - 1, ' ');
        t += envuelve(izquierda, l.ayuda, std::string(margen - 1, ' '));
    }
    return t;
}

}  // namespace

// A view of the static table, with no copy, for code outside this file that needs the same entries
// as the parser and the help.
std::span<const opcion_host> opciones_host() { return tabla; }

namespace {

// The columns a UTF-8 text takes: one a character, its continuation bytes none.
size_t columnas_de(std::string_view texto) {
    // In UTF-8 a continuation byte has the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. "ñ"
    // is the bytes C3 B1: C3 counts and B1 does not, so it takes one column.
    return size_t(std::count_if(texto.begin(), texto.end(),
                                [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string envuelve(std::string primera, const std::string& texto, std::string_view sigue) {
    constexpr size_t columnas = 100;
    std::string r, linea = std::move(primera);
    bool vacia = false;  // a continued line with no word yet
    for (size_t i = 0; i < texto.size();) {
        // After the last word `find` gives `npos`, which `min` turns into the end of the text; `i`
        // then goes past the size and the loop ends.
        size_t fin = std::min(texto.find(' ', i), texto.size());
        // The 1 is the space before the word. With 98 columns already used, a word of one column
        // makes exactly 100 and stays; one of two makes 101 and goes to the next line.
        if (!vacia &&
            columnas_de(linea) + 1 + columnas_de(std::string_view(texto).substr(i, fin - i)) >
                columnas) {
            r += linea + "\n";
            linea = sigue;
            vacia = true;
        }
        // The first word of a continued line gets this space too, which is why `ayuda` passes a
        // `sigue` of `margen - 1` spaces to line it up with the text above.
        linea += ' ';
        linea.append(texto, i, fin - i);
        vacia = false;
        i = fin + 1;
    }
    // The line in progress is still pending here, so an empty `texto` gives `primera` alone with
    // its line break.
    return r + linea + "\n";
}

bool lee_numero(std::string_view texto, long long minimo, long long maximo, long long& valor) {
    // `from_chars` would accept a minus sign for a signed type; allowing digits alone refuses
    // "-5", "+5" and " 5", whatever the range.
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // A number too large for `long long` comes back as an error in `e`. One that parses but lies
    // outside the range has already been written to `valor` when false is returned, so callers
    // must not use it then.
    auto [fin, e] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return e == std::errc() && fin == texto.data() + texto.size() && valor >= minimo &&
           valor <= maximo;
}

std::string ayuda_de(const opcion_host& o) {
    std::string linea = traduce(o.ayuda);
    if (o.inicial) {
        // The default is read from a fresh `configuracion`, so the help follows the field's
        // initial value without repeating it in the table.
        long long valor = o.inicial(configuracion{});
        // A default outside the option's range is left out of the help. One equal to the maximum
        // is worded so: 100 in a range of 0 to 100 would read "(default and most 100)".
        if (valor >= o.minimo && valor <= o.maximo)
            linea += (valor == o.maximo ? traduce(" (default and most ") : traduce(" (default ")) +
                     std::to_string(valor) + ")";
    }
    return linea;
}

const char* const texto_ayuda = [] {
    // Static, so the string outlives the lambda; with an ordinary local the pointer from `c_str`
    // would dangle.
    static const std::string texto = ayuda();
    return texto.c_str();
}();

namespace {

// Applies the options from left to right, so the last of a repeated option wins. On failure `o`
// keeps whatever was applied before the bad one, and `con_rango` is set when a range is seen but
// never cleared.
bool lee_argumentos(int argc, char** argv, opciones& o, bool& con_rango, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string opcion = argv[i], valor;
        bool tiene_valor = false;
        size_t igual = opcion.find('=');
        // Splits "--scale=2" into "--scale" and "2" at the first '=', so the value may contain
        // others. A name with a single dash is not split.
        if (opcion.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = opcion.substr(igual + 1);
            opcion.resize(igual);
            tiene_valor = true;
        }
        const opcion_host* op = busca(opcion);
        // Cites the whole argument as typed, with its "=value" if it had one.
        if (!op) return error = traduce("unknown option ") + cita(argv[i]), false;
        long long a = 0, b = 0;
        if (op->tipo == opcion_host::bandera) {
            if (tiene_valor) return error = opcion + traduce(" takes no value"), false;
            op->aplica(o, valor, a, b);
            continue;
        }
        if (!tiene_valor) {
            if (i + 1 >= argc) return error = opcion + traduce(" needs a value"), false;
            // The next argument is taken as the value even if it looks like an option: "--keys
            // --headless" names a script called "--headless". Advancing `i` keeps it from being
            // read again as an option.
            valor = argv[++i];
        }
        if (op->tipo == opcion_host::numero && !lee_numero(valor, op->minimo, op->maximo, a))
            return error = opcion + ": " + cita(valor) + traduce(" is not a number from ") +
                           std::to_string(op->minimo) + traduce(" to ") +
                           std::to_string(op->maximo),
                   false;
        if (op->tipo == opcion_host::rango) {
            // Split at the first colon: "10:20" gives 10 and 20. "10:" fails on the empty second
            // half, and "1:2:3" because "2:3" is not all digits.
            size_t dos = valor.find(':');
            if (dos == std::string::npos ||
                !lee_numero(valor.substr(0, dos), op->minimo, op->maximo, a) ||
                !lee_numero(valor.substr(dos + 1), op->minimo, op->maximo, b) || a > b)
                return error = opcion + ": " + cita(valor) + traduce(" is not A:B with A <= B"),
                       false;
            con_rango = true;
        }
        // Covers both "--keys=" and an empty argument after "--keys". An option with no `si_vacio`
        // accepts the empty text.
        if (op->tipo == opcion_host::texto && valor.empty() && op->si_vacio)
            return error = traduce(op->si_vacio), false;
        // A text whose setting takes only some values is checked as the settings file is.
        configuracion prueba;
        std::string por_que;
        // The trial `prueba` takes the value, so a refused word changes nothing in `o`. This is
        // the check that `aplica` relies on for the choices and for `--screenshot-shape`.
        if (op->tipo == opcion_host::texto && op->lee_ajuste &&
            !op->lee_ajuste(*op, prueba, valor, por_que))
            return error = opcion + ": " + cita(valor) + " " + por_que, false;
        // Options without a `clave` are never written to the settings file, so their values may
        // hold such characters.
        if (op->clave && tiene_control(valor))
            return error = opcion + ": " + cita(valor) +
                           traduce(" has a control character, which the settings file cannot keep"),
                   false;
        // Last, once every check has passed, because `aplica` returns nothing and cannot refuse.
        op->aplica(o, valor, a, b);
    }
    return true;
}

}  // namespace

// The command line is read twice: first for the settings file it may name, then over what
// that file set.
bool lee_opciones(int argc, char** argv, opciones& o, std::string& error) {
    bool con_rango = false;
    // The first pass works on a copy. `o` must still be without the command line's values when the
    // file is read into it, or the file would override them.
    opciones primera = o;
    // A mistake on the command line is thus reported before any settings file is opened.
    if (!lee_argumentos(argc, argv, primera, con_rango, error)) return false;
    // Help and version return before the settings file is read, so a bad file cannot get in their
    // way; a bad option beside them has still failed above.
    if (primera.ayuda || primera.version) return o = primera, true;
    o.con_ajustes = primera.con_ajustes;
    o.ajustes = primera.con_ajustes ? primera.ajustes : fichero_ajustes_usual();
    // A file named to be saved need not be there yet.
    bool opcional = !o.con_ajustes || primera.escribe_ajustes;
    // With no path there is nothing to read, and the defaults stay.
    if (!o.ajustes.empty() && !lee_ajustes(o.ajustes, opcional, o.conf, error)) return false;
    // The second pass puts the command line on top: with scale 3 in the file, `--scale 2` gives 2.
    // A flag can store just its one value, so a file that says yes to `mute` is not undone by any
    // option in the table.
    if (!lee_argumentos(argc, argv, o, con_rango, error)) return false;
    configuracion& c = o.conf;
    // Tested after the whole line has been read, so `--capture-range` may come before or after the
    // `--capture` or `--record` it needs.
    if (con_rango && c.captura.empty() && c.grabacion.empty())
        return error = traduce("--capture-range needs --capture or --record"), false;
    // The script is opened here and not in `aplica`, which runs in both passes and cannot report
    // an error; so it is opened once, for the last `--keys` given.
    if (!o.guion.empty()) {
        std::shared_ptr<fuente_guion> fuente = fuente_guion::abre(o.guion, error);
        if (!fuente) return error = "--keys: " + error, false;
        if (!prepara_guion(fuente, c.guion, error)) return false;
    }
    return true;
}

}  // namespace pc
