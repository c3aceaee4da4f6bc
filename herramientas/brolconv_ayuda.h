// brolconv's commands and the rest of its help, which --help prints and its manual page is
// made from. Texts are lines of at most 90 columns without indentation; a blank line
// separates paragraphs.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace brolconv {

struct orden {
    const char* nombre;      // "png2pcx"
    const char* argumentos;  // "IN.png OUT.pcx [--palette PALETTE.pcx]"
    size_t ficheros;
    bool con_paleta;  // takes --palette
    const char* descripcion;
};

struct apartado {
    const char* titulo;  // "Colours"
    const char* texto;
};

extern const char* const resumen;  // what brolconv does, in one line
std::span<const orden> ordenes();
std::span<const apartado> apartados();

// The --help text: the usage, the summary, the commands and the sections.
std::string texto_ayuda();

}  // namespace brolconv
