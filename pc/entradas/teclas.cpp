// The PC's keys: their names in key scripts, scan codes and the browser's names, one table.
#include "pc/entradas/teclas.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pc {

namespace {

// In the order the help lists them; the cursor block and the 101-key keyboard's additions
// come after the 0xE0 prefix, the numeric keypad's keys without it.
constexpr tecla_pc teclas[] = {
    {"esc", 0x01, false, "Escape"},
    {"enter", 0x1C, false, "Enter"},
    {"space", 0x39, false, "Space"},
    {"tab", 0x0F, false, "Tab"},
    {"backspace", 0x0E, false, "Backspace"},
    {"up", 0x48, true, "ArrowUp"},
    {"down", 0x50, true, "ArrowDown"},
    {"left", 0x4B, true, "ArrowLeft"},
    {"right", 0x4D, true, "ArrowRight"},
    {"home", 0x47, true, "Home"},
    {"end", 0x4F, true, "End"},
    {"pgup", 0x49, true, "PageUp"},
    {"pgdn", 0x51, true, "PageDown"},
    {"ins", 0x52, true, "Insert"},
    {"del", 0x53, true, "Delete"},
    {"f1", 0x3B, false, "F1"},
    {"f2", 0x3C, false, "F2"},
    {"f3", 0x3D, false, "F3"},
    {"f4", 0x3E, false, "F4"},
    {"f5", 0x3F, false, "F5"},
    {"f6", 0x40, false, "F6"},
    {"f7", 0x41, false, "F7"},
    {"f8", 0x42, false, "F8"},
    {"f9", 0x43, false, "F9"},
    {"f10", 0x44, false, "F10"},
    {"f11", 0x57, false, "F11"},
    {"f12", 0x58, false, "F12"},
    {"lshift", 0x2A, false, "ShiftLeft"},
    {"rshift", 0x36, false, "ShiftRight"},
    {"ctrl", 0x1D, false, "ControlLeft"},
    {"alt", 0x38, false, "AltLeft"},
    {"rctrl", 0x1D, true, "ControlRight"},
    {"ralt", 0x38, true, "AltRight"},
    {"capslock", 0x3A, false, "CapsLock"},
    {"numlock", 0x45, false, "NumLock"},
    {"scrolllock", 0x46, false, "ScrollLock"},
    {"a", 0x1E, false, "KeyA"},
    {"b", 0x30, false, "KeyB"},
    {"c", 0x2E, false, "KeyC"},
    {"d", 0x20, false, "KeyD"},
    {"e", 0x12, false, "KeyE"},
    {"f", 0x21, false, "KeyF"},
    {"g", 0x22, false, "KeyG"},
    {"h", 0x23, false, "KeyH"},
    {"i", 0x17, false, "KeyI"},
    {"j", 0x24, false, "KeyJ"},
    {"k", 0x25, false, "KeyK"},
    {"l", 0x26, false, "KeyL"},
    {"m", 0x32, false, "KeyM"},
    {"n", 0x31, false, "KeyN"},
    {"o", 0x18, false, "KeyO"},
    {"p", 0x19, false, "KeyP"},
    {"q", 0x10, false, "KeyQ"},
    {"r", 0x13, false, "KeyR"},
    {"s", 0x1F, false, "KeyS"},
    {"t", 0x14, false, "KeyT"},
    {"u", 0x16, false, "KeyU"},
    {"v", 0x2F, false, "KeyV"},
    {"w", 0x11, false, "KeyW"},
    {"x", 0x2D, false, "KeyX"},
    {"y", 0x15, false, "KeyY"},
    {"z", 0x2C, false, "KeyZ"},
    {"0", 0x0B, false, "Digit0"},
    {"1", 0x02, false, "Digit1"},
    {"2", 0x03, false, "Digit2"},
    {"3", 0x04, false, "Digit3"},
    {"4", 0x05, false, "Digit4"},
    {"5", 0x06, false, "Digit5"},
    {"6", 0x07, false, "Digit6"},
    {"7", 0x08, false, "Digit7"},
    {"8", 0x09, false, "Digit8"},
    {"9", 0x0A, false, "Digit9"},
    {"minus", 0x0C, false, "Minus"},
    {"equals", 0x0D, false, "Equal"},
    {"lbracket", 0x1A, false, "BracketLeft"},
    {"rbracket", 0x1B, false, "BracketRight"},
    {"semicolon", 0x27, false, "Semicolon"},
    {"quote", 0x28, false, "Quote"},
    {"backquote", 0x29, false, "Backquote"},
    {"backslash", 0x2B, false, "Backslash"},
    {"intlbackslash", 0x56, false, "IntlBackslash"},  // the 102-key keyboard's, by left shift
    {"comma", 0x33, false, "Comma"},
    {"period", 0x34, false, "Period"},
    {"slash", 0x35, false, "Slash"},
    {"kp0", 0x52, false, "Numpad0"},
    {"kp1", 0x4F, false, "Numpad1"},
    {"kp2", 0x50, false, "Numpad2"},
    {"kp3", 0x51, false, "Numpad3"},
    {"kp4", 0x4B, false, "Numpad4"},
    {"kp5", 0x4C, false, "Numpad5"},
    {"kp6", 0x4D, false, "Numpad6"},
    {"kp7", 0x47, false, "Numpad7"},
    {"kp8", 0x48, false, "Numpad8"},
    {"kp9", 0x49, false, "Numpad9"},
    {"kpperiod", 0x53, false, "NumpadDecimal"},
    {"kpenter", 0x1C, true, "NumpadEnter"},
    {"kpplus", 0x4E, false, "NumpadAdd"},
    {"kpminus", 0x4A, false, "NumpadSubtract"},
    {"kpmultiply", 0x37, false, "NumpadMultiply"},
    {"kpdivide", 0x35, true, "NumpadDivide"},
};

// Whether `b` follows `a` in a run that counts up: the same but for a last letter one up
// (a, b) or a trailing number one up (f9, f10).
bool sigue(const std::string& a, const std::string& b) {
    // Gives the index where the trailing digits begin: 1 for "f10", and 3, the whole length, for
    // "esc", which has none. For "7" nothing but digits is found, so npos + 1 wraps round to 0.
    auto numero = [](const std::string& s) { return s.find_last_not_of("0123456789") + 1; };
    size_t na = numero(a), nb = numero(b);
    // Both names end in a number, so what precedes it must match and the number must be one
    // higher. "f9" and "f10" share "f" and 9 + 1 = 10, though their lengths differ; "kp9" and
    // "kpperiod" do not get here, as the second has no number.
    if (na < a.size() && nb < b.size())
        return a.compare(0, na, b, 0, nb) == 0 &&
               std::stoi(a.substr(na)) + 1 == std::stoi(b.substr(nb));
    // Without two numbers, only the last character may differ, by one: "a" and "b" follow on,
    // while "z" and "0" do not. Both names must have at least one character, as the table's do.
    return a.size() == b.size() && a.compare(0, a.size() - 1, b, 0, b.size() - 1) == 0 &&
           a.back() + 1 == b.back();
}

}  // namespace

// The span views the static table, so pointers to its entries stay valid for the whole program;
// teclas_unidas relies on this when it stores them.
std::span<const tecla_pc> teclas_pc() { return teclas; }

// Goes through the table in order, folding only the name asked for, so "PgUp" finds "pgup"; a
// table name with a capital letter could never be found.
const tecla_pc* busca_tecla_pc(std::string_view nombre) {
    for (const tecla_pc& t : teclas) {
        // The lengths are compared first because std::equal reads as many characters from the
        // table's name as the searched one has; it also keeps "f1" from matching "f10".
        if (nombre.size() == std::strlen(t.nombre) &&
            std::equal(nombre.begin(), nombre.end(), t.nombre,
                       [](char a, char b) { return std::tolower((unsigned char)a) == b; }))
            return &t;
    }
    // An empty name ends here too, since no key in the table has one.
    return nullptr;
}

// With an unknown name, codigo and extendida are left as they were, so the caller must look at the
// result before using them.
bool busca_tecla(std::string_view nombre, uint8_t& codigo, bool& extendida) {
    const tecla_pc* t = busca_tecla_pc(nombre);
    if (!t) return false;
    codigo = t->codigo;
    extendida = t->extendida;
    return true;
}

// The prefix has to match as well as the code, because pairs of keys share one: 0x48 is "kp8"
// without the prefix and "up" with it, and 0x1C is "enter" or "kpenter".
const tecla_pc* busca_tecla_codigo(uint8_t codigo, bool extendida) {
    for (const tecla_pc& t : teclas)
        if (t.codigo == codigo && t.extendida == extendida) return &t;
    return nullptr;
}

// Walks the table once, stretching fin from each name while neighbours count up. The grouping
// depends on the table's order: a key inserted between "f5" and "f6" would split f1-f12 in two.
std::string lista_teclas() {
    std::string lista;
    for (size_t i = 0; i < std::size(teclas);) {
        size_t fin = i + 1;
        while (fin < std::size(teclas) && sigue(teclas[fin - 1].nombre, teclas[fin].nombre)) ++fin;
        if (!lista.empty()) lista += ' ';
        lista += teclas[i].nombre;
        // Only three names or more are shortened, so a pair is written out in full, one name per
        // turn of the loop. "kp0" to "kp9" are ten and become "kp0-kp9", after which the walk
        // resumes at "kpperiod".
        if (fin - i >= 3) {
            lista += std::string("-") + teclas[fin - 1].nombre;
            i = fin;
        } else {
            ++i;
        }
    }
    return lista;
}

}  // namespace pc
