// The host's texts in the player's language: written in English, the msgids of the gettext
// catalogue "brol", whose translation the environment chooses as gettext does (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG). The programs' own texts are not the host's and never pass here.
#pragma once

namespace pc {

// The text in the player's language, in UTF-8; the text itself where the catalogue has none.
__attribute__((format_arg(1))) const char* traduce(const char* texto);

// Marks a text kept in a table for the catalogue: it is translated where it is used.
constexpr const char* traduce_luego(const char* texto) { return texto; }

}  // namespace pc
