// The exit statuses of a program run on the PC: the host ends with these names, and the
// manual page lists them from this table.
#pragma once

#include <csignal>

#include "pc/idioma.h"

namespace pc {

enum estado_salida : int {
    estado_bien = 0,         // the program ended
    estado_error = 1,        // a fatal stop, or an output that could not be written
    estado_rechazo = 2,      // refused before anything ran
    estado_excepcion = 3,    // the run could not go on (a key script changed under it)
    estado_refrescos = 124,  // --frames stopped the run
    estado_sigint = 130,     // 128 + SIGINT
    estado_sigterm = 143,    // 128 + SIGTERM
};

// A run that a signal ends gives 128 and the signal's number, as a shell reports it.
static_assert(estado_sigint == 128 + SIGINT && estado_sigterm == 128 + SIGTERM);

struct explicacion_estado {
    estado_salida estado;
    const char* cuando;
};

inline constexpr explicacion_estado estados_salida[] = {
    {estado_bien, traduce_luego("the program ended")},
    {estado_error,
     traduce_luego(
         "the program stopped on an error, with its message (in Spanish) on the screen and on "
         "standard output, or an output could not be written whole")},
    {estado_rechazo,
     traduce_luego(
         "a bad option, settings file or key script, an output that cannot be made or that would "
         "write over an input or another output, or no display: refused before anything runs")},
    {estado_excepcion, traduce_luego("a key script changed while it was read")},
    {estado_refrescos, traduce_luego("--frames stopped the run")},
    {estado_sigint, traduce_luego("SIGINT (Ctrl+C) ended the run, every output finished")},
    {estado_sigterm, traduce_luego("SIGTERM ended the run, every output finished")},
};

}  // namespace pc
