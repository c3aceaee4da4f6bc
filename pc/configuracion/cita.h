// Text from outside (a command line, a settings file) as messages and the settings file show
// it: bounded, nothing in it that a terminal would act on, and a value quoted so that it
// reads back as it was.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// Its first 80 bytes between apostrophes, "..." after a longer text; a control character, a
// byte of broken UTF-8 or a backslash as \xNN (\\ for the backslash).
std::string cita(std::string_view texto);

// Whether the text has a control character (a line break, a tab, escape, NUL, C1), which no
// setting may hold.
bool tiene_control(std::string_view texto);

// A setting's value as the file writes it: as it is when it reads back so, otherwise between
// double quotes, with \" and \\ for those two.
std::string entrecomilla(std::string_view valor);

// Reads a value written so from the text after a setting's '=', up to its comment: false,
// with why, for a quote that is not closed, an unknown escape or text after the quote.
bool lee_valor(std::string_view texto, std::string& valor, std::string& error);

}  // namespace pc
