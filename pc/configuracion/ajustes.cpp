// The settings file: its lines read into the machine's settings, and the settings written back
// in its form, a comment before each; the settings are the host options that have a key.
#include "pc/configuracion/ajustes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/configuracion/cita.h"
#include "pc/configuracion/opciones.h"
#include "pc/fichero_regular.h"
#include "pc/fichero_salida.h"
#include "pc/idioma.h"

namespace pc {

namespace {

constexpr size_t max_fichero = 1 << 20;  // far more than every setting takes

// Taking off \r as well lets lines that end in CR LF read like the others. A blank string gives an
// empty view.
std::string_view recorta(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
}

// A setting's key at the head of a message: bounded and escaped as a quote is, unquoted.
std::string muestra(std::string_view clave) {
    std::string r = cita(clave);
    return r.substr(1, r.size() - 2);
}

// A setting's comment in the file: the option's help, what the value may be, and its default.
std::string comentario(const opcion_host& o) {
    // The default is obtained by writing a fresh configuracion through the option's own writer, so
    // the comment follows the initial values in the struct.
    std::string usual = o.escribe_ajuste(o, configuracion{});
    switch (o.tipo) {
        case opcion_host::numero:
            return traduce(o.ayuda) + std::string(", ") + std::to_string(o.minimo) +
                   traduce(" to ") + std::to_string(o.maximo) + traduce(" (default ") + usual + ")";
        case opcion_host::bandera: {
            opciones con_ella;
            o.aplica(con_ella, "", 0, 0);
            // Applies the flag to fresh options and looks at what its setting then reads. When the
            // flag turns something off, the help describes the value no, so the comment opens with
            // "no: ".
            bool si = o.escribe_ajuste(o, con_ella.conf) == "yes";  // the flag says yes
            return std::string(si ? "" : traduce("no: ")) + traduce(o.ayuda) +
                   (si ? traduce(": yes or no") : traduce("; yes or no")) + traduce(" (default ") +
                   usual + ")";
        }
        default: return traduce(o.ayuda) + std::string(traduce("; empty for the default"));
    }
}

// A null result has two meanings, which `bien` separates: true for "none", a valid choice of no
// key, and false for a name that is not known.
const tecla_pc* tecla_o_nada(std::string_view v, bool& bien) {
    bien = true;
    if (v == "none") return nullptr;
    const tecla_pc* t = busca_tecla_pc(v);
    bien = t != nullptr;
    return t;
}

// A setting of the form gamepad.BUTTON or map.KEY, whose value is a PC key or none.
bool lee_tecla(configuracion& c, std::string_view clave, std::string_view valor,
               std::string& error) {
    bool bien;
    const tecla_pc* t = tecla_o_nada(valor, bien);
    if (!bien) return error = muestra(clave) + traduce(": unknown key ") + cita(valor), false;
    // rfind at position 0 tests for a prefix. "gamepad." has 8 characters, so the button's name
    // starts there.
    if (clave.rfind("gamepad.", 0) == 0) {
        std::string_view boton = clave.substr(8);
        for (size_t i = 0; i < n_botones_mando; ++i)
            if (boton == botones_mando[i]) return c.mando[i] = t, true;
        return error = traduce("unknown gamepad button ") + cita(boton), false;
    }
    // lee_linea sends nothing here but the two prefixes, so what remains is "map.", 4 characters
    // long.
    std::string_view nombre = clave.substr(4);
    const tecla_pc* lugar = busca_tecla_pc(nombre);
    if (!lugar) return error = muestra(clave) + traduce(": unknown key ") + cita(nombre), false;
    // A key that is already mapped has its target replaced, so the last line for it wins and this
    // function adds no second entry for the same key.
    for (auto& [de, a] : c.mapa_teclas)
        if (de == lugar) return a = t, true;
    c.mapa_teclas.push_back({lugar, t});
    return true;
}

bool lee_linea(configuracion& c, std::string_view linea, std::string& error) {
    size_t igual = linea.find('='), comentario = linea.find('#');
    // A '#' ahead of the '=' makes the '=' part of the comment: "# a = b" is cut to nothing and
    // accepted. With no '#' the position is npos, the largest value, so the comparison is false. A
    // '#' after the '=' is left to lee_valor, since a quoted value may hold one.
    if (igual == std::string_view::npos || comentario < igual) {
        linea = recorta(linea.substr(0, comentario));
        if (linea.empty()) return true;
        return error = traduce("expected 'key = value', got ") + cita(linea), false;
    }
    std::string_view clave = recorta(linea.substr(0, igual));
    std::string valor;
    if (!lee_valor(linea.substr(igual + 1), valor, error))
        return error = muestra(clave) + ": " + error, false;
    // The test runs on the value as lee_valor gives it, not on the raw line.
    if (tiene_control(valor))
        return error = muestra(clave) + ": " + cita(valor) + traduce(" has a control character"),
               false;
    // These keys carry a name after the dot, so they are handled before the search through the
    // options, which compares whole keys.
    if (clave.rfind("gamepad.", 0) == 0 || clave.rfind("map.", 0) == 0)
        return lee_tecla(c, clave, valor, error);
    for (const opcion_host& o : opciones_host()) {
        // Options without a key exist only on the command line and cannot be set from the file.
        if (!o.clave || clave != o.clave) continue;
        if (o.lee_ajuste(o, c, valor, error)) return true;
        return error = std::string(o.clave) + ": " + cita(valor) + " " + error, false;
    }
    return error = traduce("unknown setting ") + cita(clave), false;
}

// Only an absolute path counts: a variable that is unset, empty or relative gives way to HOME.
// With XDG_CONFIG_HOME=/x the settings are /x/brol/brol.conf; with just HOME=/h they are
// /h/.config/brol/brol.conf. If neither serves, the result is empty and the caller must deal with
// it.
std::string desde_casa(const char* variable, const char* bajo_casa, const char* final) {
    const char* v = getenv(variable);
    if (v && *v == '/') return std::string(v) + final;
    const char* casa = getenv("HOME");
    if (casa && *casa == '/') return std::string(casa) + bajo_casa + final;
    return "";
}

}  // namespace

std::string fichero_ajustes_usual() {
    return desde_casa("XDG_CONFIG_HOME", "/.config", "/brol/brol.conf");
}

std::string carpeta_fotos_usual() {
    std::string r = desde_casa("XDG_PICTURES_DIR", "/Pictures", "/brol");
    return r.empty() ? "." : r;
}

// Settings go into `c` as their lines are read, so after a failure the lines before the bad one
// have already taken effect.
bool lee_texto_ajustes(const std::string& texto, const std::string& nombre, configuracion& c,
                       std::string& error) {
    size_t numero = 1;
    // The <= gives the last line its turn when no newline ends it. For "a\nb" the lines start at 0
    // and 2, and then i becomes 4, past the size of 3. A final newline yields one more empty line,
    // which is accepted.
    for (size_t i = 0; i <= texto.size(); ++numero) {
        size_t fin = std::min(texto.find('\n', i), texto.size());
        if (!lee_linea(c, std::string_view(texto).substr(i, fin - i), error))
            return error = nombre + ":" + std::to_string(numero) + ": " + error, false;
        i = fin + 1;
    }
    return true;
}

bool lee_ajustes(const std::string& ruta, bool opcional, configuracion& c, std::string& error) {
    const char* que_es = nullptr;
    FILE* f = abre_regular(ruta.c_str(), &que_es);
    if (!f) {
        // Only a file that does not exist is forgiven; an optional file that is there but cannot
        // be opened is still an error.
        if (opcional && errno == ENOENT) return true;
        error = traduce("--config: cannot read ") + ruta + ": " +
                (que_es ? traduce(que_es) : strerror(errno));
        return false;
    }
    // Asks for one byte more than the limit, so that a file of exactly 1048576 bytes passes and a
    // longer one shows itself by filling the extra byte.
    std::string texto(max_fichero + 1, '\0');
    size_t n = fread(texto.data(), 1, texto.size(), f);
    bool fallo = ferror(f);
    fclose(f);
    if (fallo) return error = traduce("--config: cannot read ") + ruta, false;
    if (n > max_fichero) return error = "--config: " + ruta + traduce(" is more than 1 MiB"), false;
    texto.resize(n);
    return lee_texto_ajustes(texto, ruta, c, error);
}

// Writes what lee_texto_ajustes reads: the keyed options first, then every gamepad button, then
// the key map.
std::string texto_ajustes(const configuracion& c) {
    std::string t = traduce(
        "# brol's settings: 'key = value' lines, '#' starts a comment. A value with '#', a\n"
        "# double quote, a backslash or a space at either end is written between double quotes,\n"
        "# with \\\" and \\\\ for those two. The command line overrides them.\n");
    for (const opcion_host& o : opciones_host()) {
        if (!o.clave) continue;
        std::string valor = o.escribe_ajuste(o, c);
        // An empty value leaves the line as "key =", without quotes.
        t += "\n" + envuelve("#", comentario(o), "#") + o.clave + " =" +
             (valor.empty() ? "" : " " + entrecomilla(valor)) + "\n";
    }
    // The counterpart of tecla_o_nada: a null key is written as "none".
    auto nombre = [](const tecla_pc* k) { return k ? k->nombre : "none"; };
    t += traduce("\n# the gamepad's buttons and its left stick: each gives a PC key, or none\n");
    for (size_t i = 0; i < n_botones_mando; ++i)
        t += std::string("gamepad.") + botones_mando[i] + " = " + nombre(c.mando[i]) + "\n";
    t += traduce(
        "\n# the key map: map.KEY = PCKEY makes the host's key in the place of KEY give PCKEY\n"
        "# (or none), for keyboards whose keys stand elsewhere; keys use the key scripts' names\n");
    // With no mapping to write, a commented example shows the form; reading it back changes
    // nothing.
    if (c.mapa_teclas.empty()) t += "# map.z = y\n";
    // The place `de` is used without a null test because lee_tecla stores only keys it has found;
    // the target `a` may be null.
    for (const auto& [de, a] : c.mapa_teclas)
        t += std::string("map.") + de->nombre + " = " + nombre(a) + "\n";
    return t;
}

bool guarda_ajustes(const std::string& ruta, const configuracion& c, std::string& error) {
    size_t barra = ruta.rfind('/');
    // A bare file name has no folder to make, and neither has a file directly under the root,
    // where the slash is at 0.
    if (barra != std::string::npos && barra > 0 && !crea_carpeta(ruta.substr(0, barra), error))
        return error = "--save-config: " + error, false;
    std::string texto = texto_ajustes(c);
    fichero_salida f;
    if (!f.abre(ruta, error)) return error = "--save-config: " + error, false;
    if (!f.conserva_modo(error)) return error = "--save-config: " + error, false;
    // The reason of a failed write goes into `error`, and the test below then returns before
    // completa is called. Text left in `error` at this point counts as a failure too.
    if (!f.escribe(texto.data(), texto.size())) error = f.fallo();
    if (!error.empty() || !f.completa(error)) return error = "--save-config: " + error, false;
    return true;
}

}  // namespace pc
