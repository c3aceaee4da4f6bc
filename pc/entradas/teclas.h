// The PC keyboard's keys: one table of their names in key scripts, their scan codes and the
// browser's name for each, which the scripts, the window and the web page all take.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc {

struct tecla_pc {
    const char* nombre;  // in key scripts, lower case
    uint8_t codigo;      // scan code set 1, the make code
    bool extendida;      // sent after the 0xE0 prefix
    const char* web;     // KeyboardEvent.code: the key's place, whatever the layout
};

std::span<const tecla_pc> teclas_pc();

// The key of that name in any case, or nullptr.
const tecla_pc* busca_tecla_pc(std::string_view nombre);
bool busca_tecla(std::string_view nombre, uint8_t& codigo, bool& extendida);
// The key that sends this scan code, or nullptr.
const tecla_pc* busca_tecla_codigo(uint8_t codigo, bool extendida);

// The names, in the table's order, a run of them that counts up (a to z, f1 to f12) written
// as its first and last: "esc enter ... f1-f12 ... a-z".
std::string lista_teclas();

}  // namespace pc
