// SDL's scancodes as the PC keyboard's keys, by the key's place.
#include "pc/ventana/teclas_sdl.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

// Looks a scancode up in a vector of pointers with one slot for each number below
// SDL_NUM_SCANCODES, built on the first call and kept from then on. The builder fills letters,
// digits, keypad digits and function keys by counting, and the other keys from a table of names,
// resolving each name through busca_tecla_pc. A slot that no name reaches stays null, which is the
// answer for a key without a PC counterpart.
const tecla_pc* tecla_de_sdl(SDL_Scancode s) {
    static const auto teclas = [] {
        struct par {
            SDL_Scancode s;
            const char* tecla;
        };
        static const par nombradas[] = {
            {SDL_SCANCODE_ESCAPE, "esc"},
            {SDL_SCANCODE_MINUS, "minus"},
            {SDL_SCANCODE_EQUALS, "equals"},
            {SDL_SCANCODE_BACKSPACE, "backspace"},
            {SDL_SCANCODE_TAB, "tab"},
            {SDL_SCANCODE_LEFTBRACKET, "lbracket"},
            {SDL_SCANCODE_RIGHTBRACKET, "rbracket"},
            {SDL_SCANCODE_RETURN, "enter"},
            {SDL_SCANCODE_LCTRL, "ctrl"},
            {SDL_SCANCODE_SEMICOLON, "semicolon"},
            {SDL_SCANCODE_APOSTROPHE, "quote"},
            {SDL_SCANCODE_GRAVE, "backquote"},
            {SDL_SCANCODE_LSHIFT, "lshift"},
            {SDL_SCANCODE_BACKSLASH, "backslash"},
            {SDL_SCANCODE_NONUSBACKSLASH, "intlbackslash"},
            {SDL_SCANCODE_COMMA, "comma"},
            {SDL_SCANCODE_PERIOD, "period"},
            {SDL_SCANCODE_SLASH, "slash"},
            {SDL_SCANCODE_RSHIFT, "rshift"},
            {SDL_SCANCODE_KP_MULTIPLY, "kpmultiply"},
            {SDL_SCANCODE_LALT, "alt"},
            {SDL_SCANCODE_SPACE, "space"},
            {SDL_SCANCODE_CAPSLOCK, "capslock"},
            {SDL_SCANCODE_NUMLOCKCLEAR, "numlock"},
            {SDL_SCANCODE_SCROLLLOCK, "scrolllock"},
            {SDL_SCANCODE_KP_MINUS, "kpminus"},
            {SDL_SCANCODE_KP_PLUS, "kpplus"},
            {SDL_SCANCODE_KP_PERIOD, "kpperiod"},
            {SDL_SCANCODE_KP_ENTER, "kpenter"},
            {SDL_SCANCODE_RCTRL, "rctrl"},
            {SDL_SCANCODE_KP_DIVIDE, "kpdivide"},
            {SDL_SCANCODE_RALT, "ralt"},
            {SDL_SCANCODE_HOME, "home"},
            {SDL_SCANCODE_UP, "up"},
            {SDL_SCANCODE_PAGEUP, "pgup"},
            {SDL_SCANCODE_LEFT, "left"},
            {SDL_SCANCODE_RIGHT, "right"},
            {SDL_SCANCODE_END, "end"},
            {SDL_SCANCODE_DOWN, "down"},
            {SDL_SCANCODE_PAGEDOWN, "pgdn"},
            {SDL_SCANCODE_INSERT, "ins"},
            {SDL_SCANCODE_DELETE, "del"},
        };
        std::vector<const tecla_pc*> t(SDL_NUM_SCANCODES);
        // A name that the PC's table lacks throws, so that a mistyped name shows at the first
        // lookup instead of leaving a dead key. The static is then not initialised, and the next
        // call tries the whole build again.
        auto nombra = [&](int lugar, const std::string& tecla) {
            t[size_t(lugar)] = busca_tecla_pc(tecla);
            if (!t[size_t(lugar)])
                throw std::logic_error("the window names no PC key '" + tecla + "'");
        };
        // SDL counts letters from A, digits from 1 to 9 then 0, and keypad digits likewise.
        for (int i = 0; i < 26; ++i) nombra(SDL_SCANCODE_A + i, std::string(1, char('a' + i)));
        // The remainder puts 0 last: i = 0 gives "1", i = 8 gives "9" and i = 9 gives "0".
        for (int i = 0; i < 10; ++i) nombra(SDL_SCANCODE_1 + i, std::to_string((i + 1) % 10));
        for (int i = 0; i < 10; ++i)
            nombra(SDL_SCANCODE_KP_1 + i, "kp" + std::to_string((i + 1) % 10));
        // SDL numbers F13 and later apart from these twelve, so the run must stop here.
        for (int i = 0; i < 12; ++i) nombra(SDL_SCANCODE_F1 + i, "f" + std::to_string(i + 1));
        for (const par& p : nombradas) nombra(p.s, p.tecla);
        return t;
    }();
    // SDL_NUM_SCANCODES is one past the last slot, hence the strict comparison.
    return s >= 0 && s < SDL_NUM_SCANCODES ? teclas[size_t(s)] : nullptr;
}

}  // namespace pc
