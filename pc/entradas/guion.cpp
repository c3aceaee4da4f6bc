// One line of a key script, parsed into its event.
#include "pc/entradas/guion.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "pc/entradas/teclas.h"
#include "pc/idioma.h"

namespace pc {

namespace {

// Turns one line of text into an input event, or into the name and digest of a data file, keeping
// nothing between calls. An event line loses its comment, is cut into fields at white space, and
// is then read as a mouse move, a button or a key, with the digits and their number checked before
// conversion. The data line is itself a comment, so it has to be offered to its own parser whole.
bool espacio(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True for an empty view too; the caller's count of fields rules that out.
bool cifras(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives 0 when nothing converts or the value overflows, so callers check the digits and their
// number first.
int64_t numero(std::string_view s) {
    int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// At most 80 bytes of a line in a message, control bytes written as \xNN.
std::string cita(std::string_view s) {
    // The limit counts bytes of the line, before any of them grows to four characters as an
    // escape.
    constexpr size_t maximo = 80;
    std::string r;
    for (char b : s.substr(0, maximo)) {
        // Unsigned, so that bytes from 0x80 up are not taken for control bytes and pass unchanged.
        unsigned char c = static_cast<unsigned char>(b);
        if (c < 0x20 || c == 0x7F) {
            char h[8];
            snprintf(h, sizeof h, "\\x%02x", c);
            r += h;
        } else {
            r += char(c);
        }
    }
    if (s.size() > maximo) r += "...";
    return "'" + r + "'";
}

}  // namespace

bool lee_dato_guion(std::string_view linea, dato_guion& d) {
    constexpr std::string_view principio = "# data ", algoritmo = " fnv1a64 ";
    if (linea.substr(0, principio.size()) != principio) return false;
    linea.remove_prefix(principio.size());
    while (!linea.empty() && espacio(linea.back())) linea.remove_suffix(1);
    // The last match is taken, so a name may itself contain this text or spaces.
    size_t a = linea.rfind(algoritmo);
    // At 0 the name would be empty.
    if (a == 0 || a == std::string_view::npos) return false;
    std::string_view huella = linea.substr(a + algoritmo.size());
    auto hexadecimal = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    // The digest must be 16 lower-case hexadecimal digits. d is written after this last check, so
    // a refused line leaves it untouched.
    if (huella.size() != 16 || !std::all_of(huella.begin(), huella.end(), hexadecimal))
        return false;
    d.nombre = std::string(linea.substr(0, a));
    d.huella = std::string(huella);
    return true;
}

// On an empty line e and error stay as they were; on a bad one e may be partly filled, so it is to
// be used only when the result is evento.
linea_guion lee_linea_guion(std::string_view linea, evento_entrada& e, std::string& error) {
    linea = linea.substr(0, linea.find('#'));
    // Refresh, key, action (or x), y, and one more to say what is too much.
    std::string_view campos[5];
    size_t n = 0;
    // Stops at the fifth field, which is enough to quote the first one too many after a mouse
    // position.
    for (size_t i = 0; n < std::size(campos);) {
        while (i < linea.size() && espacio(linea[i])) ++i;
        if (i == linea.size()) break;
        size_t desde = i;
        while (i < linea.size() && !espacio(linea[i])) ++i;
        campos[n++] = linea.substr(desde, i - desde);
    }
    if (n == 0) return linea_guion::vacia;
    auto falla = [&](const std::string& que) {
        error = que;
        return linea_guion::mala;
    };
    if (n < 3) return falla(traduce("expected 'REFRESH KEY down|up', got ") + cita(linea));
    std::string_view refresco = campos[0], tecla = campos[1], accion = campos[2];
    // Fifteen digits always fit in int64_t.
    if (!cifras(refresco) || refresco.size() > 15)
        return falla(cita(refresco) + traduce(" is not a refresh number"));
    // Clears what an earlier line left in e, since the branches below set only their own fields.
    e = evento_entrada{};
    e.refresco = numero(refresco);
    if (tecla == "mouse") {
        // Empty when the line has three fields, which the count below refuses. Here accion holds
        // X.
        std::string_view y = campos[3];
        if (n < 4 || !cifras(accion) || !cifras(y) || accion.size() > 4 || y.size() > 4)
            return falla(traduce("expected 'REFRESH mouse X Y', got ") + cita(linea));
        if (n > 4)
            return falla(traduce("unexpected ") + cita(campos[4]) + traduce(" after the position"));
        e.tipo = evento_entrada::movimiento;
        e.x = int(numero(accion));
        e.y = int(numero(y));
        if (e.x > 639 || e.y > 199)
            return falla(traduce("the mouse position ") + std::to_string(e.x) + " " +
                         std::to_string(e.y) + traduce(" is outside 0-639 across and 0-199 down"));
        return linea_guion::evento;
    }
    if (n > 3)
        return falla(traduce("unexpected ") + cita(campos[3]) + traduce(" after the action"));
    if (accion == "down")
        e.pulsada = true;
    else if (accion != "up")
        return falla(traduce("the action must be 'down' or 'up', not ") + cita(accion));
    static constexpr std::string_view botones[] = {"lbutton", "rbutton", "mbutton"};
    // Buttons are looked for before keys, and the place in the list is the code: lbutton 0,
    // rbutton 1, mbutton 2.
    if (auto b = std::find(std::begin(botones), std::end(botones), tecla); b != std::end(botones)) {
        e.tipo = evento_entrada::boton;
        e.codigo = uint8_t(b - std::begin(botones));
        return linea_guion::evento;
    }
    const tecla_pc* t = busca_tecla_pc(tecla);
    if (!t) return falla(traduce("unknown key ") + cita(tecla));
    e.codigo = t->codigo;
    e.extendida = t->extendida;
    return linea_guion::evento;
}

}  // namespace pc
