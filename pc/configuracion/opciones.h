// The host options, read before a program starts, and the key script they can name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pc/arranque.h"
#include "pc/configuracion/configuracion.h"
#include "pc/entradas/guion.h"
#include "pc/entradas/teclas.h"

namespace pc {

struct opciones {
    configuracion conf;
    std::string guion;         // the key script's path
    std::string ajustes;       // the settings file: --config's, or the usual one
    bool con_ajustes = false;  // --config named it
    bool imprime_ajustes = false;
    bool escribe_ajustes = false;
    bool ayuda = false;
    bool version = false;
    bool sin_dialogos = false;  // a refused start only on standard error
};

// One host option, as the parser reads it and the help and the README show it; the window's
// options are settings of the settings file too, under their key.
struct opcion_host {
    enum clase : uint8_t { bandera, texto, numero, rango };
    const char* nombre;  // "--frames"
    clase tipo;
    const char* argumento;             // the value's placeholder, "N"; nullptr for a flag
    const char* ayuda;                 // one line, without the default
    long long minimo = 0, maximo = 0;  // a number's range
    const char* si_vacio = nullptr;    // the refusal of an empty text; nullptr: allowed
    const char* corto = nullptr;       // another name, "-h"
    // Stores the value, checked against the above: a number in `a`, a range in `a` and `b`.
    void (*aplica)(opciones& o, const std::string& valor, long long a, long long b) = nullptr;
    // A number's default, shown in the help when it lies in the range.
    long long (*inicial)(const configuracion& c) = nullptr;
    const char* clave = nullptr;  // the setting's key in the settings file; nullptr: none
    // The setting's value as the file has it: read into `c` (false, with why, when it is not
    // one the option takes) and written back.
    bool (*lee_ajuste)(const opcion_host& o, configuracion& c, std::string_view valor,
                       std::string& error) = nullptr;
    std::string (*escribe_ajuste)(const opcion_host& o, const configuracion& c) = nullptr;
};

std::span<const opcion_host> opciones_host();
// An option's line of help, with its default when it has one.
std::string ayuda_de(const opcion_host& o);
// `primera`, then the words of `texto` up to 100 columns a line, each line after the first
// beginning with `sigue` and a space.
std::string envuelve(std::string primera, const std::string& texto, std::string_view sigue);
// Whether `texto` is a decimal number from `minimo` to `maximo`, and its value.
bool lee_numero(std::string_view texto, long long minimo, long long maximo, long long& valor);

// Fills `o` from the settings file, then the command line over it; on a bad option or setting,
// returns false with a message that names it.
bool lee_opciones(int argc, char** argv, opciones& o, std::string& error);

}  // namespace pc
