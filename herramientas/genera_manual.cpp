// Build tool: the manual pages of the programs, their options from the same tables as their
// --help: the host options' for the games and efectos (section 6), brolconv's commands for
// brolconv (section 1).
//
// The pages are in the language the environment names (English in the C locale), as the
// programs' texts are, and say so to man: UTF-8.
//
//   genera_manual CARPETA
#include <cstdio>
#include <string>

#include "brolconv_ayuda.h"
#include "pc/ayuda.h"
#include "pc/estados.h"
#include "pc/fichero_entero.h"
#include "pc/idioma.h"
#include "pc/version.h"

namespace {

// Text for roff: backslashes and hyphens escaped, and a line that would read as a request
// (a dot or an apostrophe first) or as a break (a space first) made plain text.
std::string escapa(const std::string& texto) {
    std::string r;
    // The start of the text counts as the start of a line, since callers often put it right after
    // a newline.
    bool inicio = true;
    for (char c : texto) {
        // The zero-width mark goes in front and the character itself still follows through the
        // branches below: \".conf a-b\" becomes \"\\&.conf a\\-b\". Text must pass here only once,
        // and without roff markup, because a backslash in it comes out as a printed one.
        if (inicio && (c == '.' || c == '\'' || c == ' ')) r += "\\&";
        if (c == '\\')
            r += "\\e";
        else if (c == '-')
            r += "\\-";
        else
            r += c;
        inicio = c == '\n';
    }
    return r;
}

// Paragraphs of wrapped lines, a blank line between them.
std::string parrafos(const std::string& texto) {
    // Takes plain text, as it does the escaping itself. \"a\\n\\nb\" gives two .PP blocks, single
    // newlines stay inside their paragraph, and an empty text gives nothing.
    std::string r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t fin = texto.find("\n\n", i);
        if (fin == std::string::npos) fin = texto.size();
        r += ".PP\n" + escapa(texto.substr(i, fin - i)) + "\n";
        // Steps over both newlines. After the last paragraph this lands beyond the end, which
        // stops the loop.
        i = fin + 2;
    }
    return r;
}

// Changes only a to z, whatever the locale. The bytes of an accented UTF-8 letter pass unchanged,
// so the callers that raise just the first byte of a translated text can't break a character,
// though such a letter stays small.
std::string mayusculas(const std::string& texto) {
    std::string r;
    for (char c : texto) r += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return r;
}

std::string cabecera(const std::string& nombre, int seccion, const std::string& resumen) {
    // The first line is a roff comment that declares the encoding to man. The empty third argument
    // of .TH holds the place of the date, and the \"name \\- summary\" form under NAME is what
    // whatis and apropos index. The summary is escaped here, so it must arrive as plain text.
    return "'\\\" -*- coding: UTF-8 -*-\n.TH " + mayusculas(nombre) + " " +
           std::to_string(seccion) + " \"\" \"brol " + pc::version_brol + "\" \"" +
           (seccion == 6 ? pc::traduce("Games") : pc::traduce("User Commands")) + "\"\n.SH " +
           pc::traduce("NAME") + "\n" + nombre + " \\- " + escapa(resumen) + "\n";
}

// What the games and efectos share: the host options, key scripts, the data directory.
std::string comun_anfitrion() {
    std::string t =
        ".SH " + std::string(pc::traduce("OPTIONS")) + "\n" +
        escapa(pc::traduce("The program itself reads no command line: these options are "
                           "read by the emulated PC before it starts, and with none of them the "
                           "program behaves as on the PC.\n"));
    // Builds one tagged entry per option. The font changes are added outside escapa, which would
    // print their backslashes: a name --wav with an argument F gives \".B \\-\\-wav \\fIF\\fR\".
    for (const pc::ayuda_opcion& o : pc::ayuda_opciones()) {
        t += ".TP\n.B " + escapa(o.nombre);
        if (!o.corto.empty()) t += "\\fR, \\fB" + escapa(o.corto);
        if (!o.argumento.empty()) t += " \\fI" + escapa(o.argumento) + "\\fR";
        // Works on a copy, since the table's text starts small and has no full stop: the capital
        // and the final dot are added for the page.
        std::string ayuda = o.ayuda;
        ayuda[0] = mayusculas(ayuda.substr(0, 1))[0];
        t += "\n" + escapa(ayuda) + ".\n";
    }
    // The blank line makes the list of keys a paragraph of its own, while the single newline keeps
    // its introduction in that same paragraph.
    t += ".SH " + std::string(pc::traduce("KEY SCRIPTS")) + "\n" +
         parrafos(pc::ayuda_guiones() + "\n\n" + pc::traduce("The keys, in any case:") + "\n" +
                  pc::ayuda_teclas_guion());
    t += ".SH " + std::string(pc::traduce("WINDOW KEYS")) + "\n" +
         escapa(
             pc::traduce("Keys of the window, which the host takes and the program never sees:\n"));
    for (const pc::ayuda_atajo& l : pc::ayuda_atajos()) {
        std::string ayuda = l.ayuda;
        ayuda[0] = mayusculas(ayuda.substr(0, 1))[0];
        t += ".TP\n.B " + escapa(l.teclas) + "\n" + escapa(ayuda) + ".\n";
    }
    t += ".SH " + std::string(pc::traduce("SETTINGS")) + "\n" +
         escapa(pc::traduce(
             "The settings file, brol.conf in $XDG_CONFIG_HOME/brol/ (or ~/.config/brol/), "
             "or the one --config names, holds lines KEY = VALUE that the options given "
             "override; --save-config writes the settings in force to it and --print-config "
             "prints them. Besides gamepad.BUTTON and map.KEY, whose values are PC keys, "
             "each setting has the meaning of its option:\n"));
    // A second pass over the same table, for the options that have a settings key. Each entry only
    // points to its option by name, so the explanation stands in one place.
    for (const pc::ayuda_opcion& o : pc::ayuda_opciones()) {
        if (o.clave.empty()) continue;
        t += ".TP\n.B " + escapa(o.clave) + "\n" + escapa(pc::traduce("As ") + o.nombre) + ".\n";
    }
    t += ".SH " + std::string(pc::traduce("ENVIRONMENT")) + "\n.TP\n.B BROL_DATOS\n" +
         escapa(
             pc::traduce("The data directory, where the program finds its files, when --data names "
                         "none.\n"));
    t += ".SH " + std::string(pc::traduce("FILES")) + "\n.TP\n.I share/brol/datos/\n" +
         escapa(pc::traduce(
             "Beside the installed bin/ folder that holds the program: the data that came "
             "with it, where it runs unless --data or BROL_DATOS names another. In a build "
             "tree the build's datos/ beside its bin/. When a program stops because a file "
             "is missing, a line on standard error says where it was looked for.\n"));
    t += ".SH " + std::string(pc::traduce("EXIT STATUS")) + "\n";
    // These texts are translated here, at the moment of use, before the first letter is raised;
    // the other order would look up a changed text.
    for (const pc::explicacion_estado& e : pc::estados_salida) {
        std::string cuando = pc::traduce(e.cuando);
        cuando[0] = mayusculas(cuando.substr(0, 1))[0];
        t += ".TP\n.B " + std::to_string(e.estado) + "\n" + escapa(cuando) + ".\n";
    }
    return t;
}

// The texts are kept untranslated and go through traduce when a page is built. resumen and
// descripcion are plain text, escaped later, but sinopsis carries roff font changes and is put
// into the page as it stands.
struct pagina {
    const char* nombre;
    const char* resumen;
    const char* sinopsis;  // after the name
    const char* descripcion;
};

// A new entry is enough for a new page: main goes through this table and uses nombre for the file
// name as well as for the heading.
constexpr pagina juegos[] = {
    {"brol1", pc::traduce_luego("a ship over a scrolling river valley, on an emulated DOS PC"),
     pc::traduce_luego("[\\fIHOST OPTIONS\\fR]"),
     pc::traduce_luego(
         "brol1 is a small DOS game for the VGA, in 320 x 200 and 256 colours, running on an\n"
         "emulated PC of its time: in a window with the keyboard, or headless for tests and\n"
         "recordings. A title sequence, whose last picture any key ends, then a vertically\n"
         "scrolling level: the arrow keys move the ship, Space fires its beam, Esc ends the game.\n"
         "Everything the player reads is in Spanish.\n"
         "\n"
         "In a window Alt+Enter toggles fullscreen, and closing the window ends the program.")},
    {"brol2", pc::traduce_luego("a sprite test over a picture, on an emulated DOS PC"),
     pc::traduce_luego("[\\fIHOST OPTIONS\\fR]"),
     pc::traduce_luego(
         "brol2 is the sprite test of the graphics library that brol1 is built on, running on an\n"
         "emulated PC: a pair of underpants flies over a garden picture. The arrow keys move it;\n"
         "Ctrl+Q ends.\n"
         "\n"
         "In a window Alt+Enter toggles fullscreen, and closing the window ends the program.")},
    {"efectos",
     pc::traduce_luego("play the graphics library's sound effects on an emulated PC speaker"),
     pc::traduce_luego("\\fIN\\fR [\\fIHOST OPTIONS\\fR]"),
     pc::traduce_luego(
         "efectos plays the library's sound effect N, 1 to 4, on the emulated PC speaker, then a\n"
         "quarter of a second of silence: 1, a rising sweep; 2, a falling one; 3, down and up\n"
         "again; 4, two sweeps crossing. In a window the sound plays on the host's audio;\n"
         "headless, --wav writes it as a WAV file.")},
};

// Only the opening sections differ between these pages; comun_anfitrion supplies the long middle
// part, and SEE ALSO has to come after it.
std::string pagina_juego(const pagina& p) {
    return cabecera(p.nombre, 6, pc::traduce(p.resumen)) + ".SH " + pc::traduce("SYNOPSIS") +
           "\n.B " + p.nombre + "\n" + pc::traduce(p.sinopsis) + "\n.SH " +
           pc::traduce("DESCRIPTION") + "\n" + parrafos(pc::traduce(p.descripcion)) +
           comun_anfitrion() + ".SH " + pc::traduce("SEE ALSO") + "\n" +
           escapa(pc::traduce("brol1(6), brol2(6), efectos(6), brolconv(1); the README in "
                              "share/doc/brol/.\n"));
}

std::string pagina_brolconv() {
    // Unlike the games' pages this one leaves out the host options. The synopsis is written
    // directly in roff, with its hyphens escaped by hand, because it doesn't pass through escapa.
    std::string t =
        cabecera("brolconv", 1,
                 pc::traduce("convert the game's pictures and sprites to and from PNG")) +
        ".SH " + pc::traduce("SYNOPSIS") + "\n.B brolconv\n" +
        pc::traduce("\\fICOMMAND ARGUMENTS...\\fR") +
        "\n.br\n.B brolconv\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n.SH " +
        pc::traduce("DESCRIPTION") + "\n" + parrafos(pc::traduce(brolconv::resumen)) + ".SH " +
        pc::traduce("COMMANDS") + "\n";
    for (const brolconv::orden& o : brolconv::ordenes())
        t += ".TP\n\\fB" + escapa(o.nombre) + "\\fR \\fI" + escapa(o.argumentos) + "\\fR\n" +
             escapa(pc::traduce(o.descripcion)) + "\n";
    // Titles are translated first and then put in capitals, so the lookup sees the text as the
    // table holds it.
    for (const brolconv::apartado& a : brolconv::apartados())
        t += ".SH " + mayusculas(pc::traduce(a.titulo)) + "\n" + parrafos(pc::traduce(a.texto));
    return t + ".SH " + pc::traduce("SEE ALSO") + "\nbrol1(6), brol2(6)\n";
}

// Reports a failure on standard error and returns false instead of ending the program, so the
// caller can go on to the next page.
bool escribe(const std::string& ruta, const std::string& texto) {
    std::string error;
    if (pc::escribe_fichero(ruta, texto, error)) return true;
    std::fprintf(stderr, "genera_manual: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: genera_manual CARPETA\n");
        return 2;
    }
    std::string carpeta = argv[1];
    bool bien = escribe(carpeta + "/brolconv.1", pagina_brolconv());
    // The write stands to the left of &&, so the remaining pages are still attempted after a
    // failure and one bad page is enough for exit status 1. Wrong usage gives 2.
    for (const pagina& p : juegos)
        bien = escribe(carpeta + "/" + p.nombre + ".6", pagina_juego(p)) && bien;
    return bien ? 0 : 1;
}
