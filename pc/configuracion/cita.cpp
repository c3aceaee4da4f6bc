// Quoting of outside text for messages and for the settings file.
#include "pc/configuracion/cita.h"

#include <cstdio>

#include "pc/idioma.h"

namespace pc {

namespace {

// Counted in bytes of the input, before escaping: 80 control bytes come out as 320 characters plus
// the quotes.
constexpr size_t max_cita = 80;

// The length of the well-formed UTF-8 character at `s[i]` that is no C1 control, or 0.
size_t largo_utf8(std::string_view s, size_t i) {
    // Past the end b gives 0, which is below every range asked for, so a character cut short
    // yields 0 with no read outside the text.
    auto b = [&](size_t k) { return i + k < s.size() ? (unsigned char)s[i + k] : 0u; };
    auto sigue = [&](size_t k, unsigned de, unsigned a) { return b(k) >= de && b(k) <= a; };
    unsigned c = b(0);
    // After C2 the second byte must reach A0, which leaves out U+0080 to U+009F. C0 and C1 could
    // only begin overlong forms, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) return sigue(1, c == 0xC2 ? 0xA0 : 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // E0 followed by less than A0 would be overlong, and ED by more than 9F a surrogate.
        unsigned de = c == 0xE0 ? 0xA0 : 0x80, a = c == 0xED ? 0x9F : 0xBF;
        return sigue(1, de, a) && sigue(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 followed by less than 90 is overlong; F4 by more than 8F passes U+10FFFF.
        unsigned de = c == 0xF0 ? 0x90 : 0x80, a = c == 0xF4 ? 0x8F : 0xBF;
        return sigue(1, de, a) && sigue(2, 0x80, 0xBF) && sigue(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool es_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string cita(std::string_view texto) {
    std::string_view parte = texto.substr(0, max_cita);
    std::string r(1, '\'');
    for (size_t i = 0; i < parte.size();) {
        auto c = (unsigned char)parte[i];
        // Zero marks a byte to escape. As parte is measured, not texto, a character split by the
        // 80-byte cut shows as \xNN bytes.
        size_t n = c < 0x80 ? (es_control(c) ? 0 : 1) : largo_utf8(parte, i);
        if (c == '\\') {
            r += "\\\\";
            ++i;
        } else if (n) {
            r.append(parte, i, n);
            i += n;
        } else {
            char x[5];
            snprintf(x, sizeof x, "\\x%02X", c);
            r += x;
            ++i;
        }
    }
    return r + (texto.size() > max_cita ? "...'" : "'");
}

bool tiene_control(std::string_view texto) {
    for (size_t i = 0; i < texto.size(); ++i) {
        auto c = (unsigned char)texto[i];
        if (es_control(c)) return true;
        // C1 controls: U+0080 to U+009F.
        if (c == 0xC2 && i + 1 < texto.size() && (unsigned char)texto[i + 1] < 0xA0 &&
            (unsigned char)texto[i + 1] >= 0x80)
            return true;
    }
    return false;
}

std::string entrecomilla(std::string_view valor) {
    // Only spaces matter at the ends: a tab or \r, which lee_valor trims too, is a control
    // character that no setting may hold.
    bool tal_cual = valor.find_first_of("#\"\\") == std::string_view::npos &&
                    (valor.empty() || (valor.front() != ' ' && valor.back() != ' '));
    if (tal_cual) return std::string(valor);
    std::string r(1, '"');
    for (char c : valor) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + '"';
}

bool lee_valor(std::string_view texto, std::string& valor, std::string& error) {
    size_t a = texto.find_first_not_of(" \t\r");
    if (a == std::string_view::npos || texto[a] == '#') return valor.clear(), true;
    if (texto[a] != '"') {
        // Without a '#', npos - a still reaches past the end and substr clamps it, so the value
        // takes the rest of the text.
        std::string_view v = texto.substr(a, texto.find('#', a) - a);
        valor = v.substr(0, v.find_last_not_of(" \t\r") + 1);
        return true;
    }
    valor.clear();
    size_t i = a + 1;
    for (; i < texto.size() && texto[i] != '"'; ++i) {
        if (texto[i] != '\\') {
            valor += texto[i];
            continue;
        }
        // A backslash as the last byte fails on the length test, before texto[i] is looked at.
        if (++i == texto.size() || (texto[i] != '"' && texto[i] != '\\'))
            return error = traduce("unknown escape in ") + cita(texto.substr(a)) +
                           traduce(" (a quoted value takes \\\" and \\\\)"),
                   false;
        valor += texto[i];
    }
    if (i == texto.size())
        return error = traduce("no closing quote in ") + cita(texto.substr(a)), false;
    // So "a" # b reads as a, while "a" b is refused.
    size_t resto = texto.find_first_not_of(" \t\r", i + 1);
    if (resto != std::string_view::npos && texto[resto] != '#')
        return error = traduce("text after the closing quote: ") + cita(texto.substr(resto)), false;
    return true;
}

}  // namespace pc
