/*
 * Holds the converter's help as constant tables and assembles the --help text from them. The
 * strings sit in the tables wrapped in pc::traduce_luego and go through pc::traduce when
 * texto_ayuda builds the text. It walks the commands and then the sections in table order, and
 * sangra indents their bodies, so the stored text carries no indentation. ordenes and apartados
 * hand out the same two tables, which keeps callers and the printed help on one source.
 */
#include "herramientas/brolconv_ayuda.h"

#include "pc/idioma.h"

namespace brolconv {

// The header's extern declaration gives this pointer external linkage; a const at namespace scope
// would otherwise be visible in this file alone.
const char* const resumen = pc::traduce_luego(
    "Converts the game's pictures (320 x 200 PCX) and sprites (DGD images, .rub) to and from "
    "PNG.");

namespace {

constexpr orden tabla_ordenes[] = {
    {"pcx2png", "IN.pcx OUT.png", 2, false,
     pc::traduce_luego("The picture as the game decodes it, as an 8-bit indexed PNG.")},
    {"png2pcx", "IN.png OUT.pcx [--palette PALETTE.pcx [--nearest]]", 2, true,
     pc::traduce_luego(
         "A 320 x 200 PNG of at most 256 colours to a PCX. Without --palette, an indexed PNG "
         "keeps\n"
         "its indices and palette, and an RGB, RGBA or grey PNG gets indices in order of first\n"
         "appearance, with a warning that says so. With --palette the PCX gets that picture's\n"
         "palette, and each pixel the index of its colour there: an indexed PNG's pixel keeps its\n"
         "index where that is its colour, and a colour that is not in the palette is refused, or\n"
         "with --nearest takes the nearest colour there (below), with a line that says how many\n"
         "pixels moved and how far at most; nothing is dithered. Alpha is ignored.\n"
         "\n"
         "The level shows 1de1.pcx to 4de1.pcx in the palette of brol1.pcx, not in their own: a\n"
         "picture of one of those names converted without --palette gets a warning that says so\n"
         "and gives the command that keeps the level's colours (--palette brol1.pcx --nearest).")},
    {"rub2png", "IN.rub PALETTE.pcx OUT.png", 3, false,
     pc::traduce_luego(
         "The sprite in that picture's colours, as an indexed PNG; colour 0 is transparent.")},
    {"png2rub", "IN.png OUT.rub [--palette PALETTE.pcx [--nearest]]", 2, true,
     pc::traduce_luego(
         "A PNG of 1 x 1 to 127 x 127 to a sprite. Without --palette the PNG must be indexed and\n"
         "its indices are kept. With --palette any PNG will do: each colour must be in that\n"
         "picture's palette, or with --nearest takes the nearest colour there but 0. Either way\n"
         "fully transparent pixels (alpha 0, or the tRNS colour) become colour 0.")},
};

// Titles carry no colon, since texto_ayuda adds it. For the colour formulas below, the + 31 rounds
// the division to the nearest: an 8-bit 131 is 32 in 6 bits, which comes back as (32 * 255 + 31) /
// 63 = 130, and 130 >> 2 is 32 again.
constexpr apartado tabla_apartados[] = {
    {pc::traduce_luego("Colours"),
     pc::traduce_luego(
         "The game keeps 6 bits of each colour component: it reads a PCX palette byte c as c >> "
         "2.\n"
         "pcx2png and rub2png write each 6-bit component c6 as (c6 * 255 + 31) / 63.\n"
         "\n"
         "png2pcx without --palette writes each 8-bit PNG component as it is, so the game drops\n"
         "its low 2 bits and a later pcx2png gives back ((c >> 2) * 255 + 31) / 63. With\n"
         "--palette it writes that picture's palette as pcx2png would.\n"
         "\n"
         "--palette: a PNG colour (r, g, b) is palette colour i when r >> 2, g >> 2 and b >> 2 "
         "are\n"
         "colour i's 6-bit components, so what pcx2png and rub2png write matches. Of several such\n"
         "colours png2pcx takes the lowest, and png2rub the lowest but 0: a visible pixel that\n"
         "matches only colour 0 is refused, since the game never draws colour 0 of a sprite.\n"
         "\n"
         "--nearest: a colour that is no palette colour takes the one nearest to it by the "
         "squared\n"
         "Euclidean distance in 6-bit RGB, ((r >> 2) - R)^2 + ((g >> 2) - G)^2 + ((b >> 2) - B)^2\n"
         "for the palette colour (R, G, B) in 6 bits; of several as near, the lowest index\n"
         "(png2rub: the lowest but 0). A line tells how many pixels moved, and the largest "
         "squared\n"
         "distance among them.")},
    {pc::traduce_luego("Input files"),
     pc::traduce_luego(
         "Inputs are read only as far as their format goes. Of a PNG only the chunks that make "
         "its\n"
         "picture are read (the header, the palette, the transparency and the image data); the\n"
         "others are passed over unread, nothing after the image data is read, and image data of\n"
         "more than twice the picture's rows is refused.")},
    {pc::traduce_luego("Output files"),
     pc::traduce_luego("Output files are written whole or not at all: after a failed run an "
                       "existing output file\n"
                       "is as it was.")},
    {pc::traduce_luego("Exit status"),
     pc::traduce_luego(
         "0 done; 1 an input was refused or an output could not be written (the message names the\n"
         "file and says why); 2 a usage error.")},
};

// Each line of `texto` after `sangria`; blank lines stay blank.
std::string sangra(const std::string& texto, const std::string& sangria) {
    // An empty text gives an empty string; any other result ends in a newline, whether or not the
    // text did.
    std::string r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t fin = texto.find('\n', i);
        // A last line without a newline ends where the text does. A text that does end in one
        // gains no extra blank line: "a\n" stays one line.
        if (fin == std::string::npos) fin = texto.size();
        // An empty line gets no indentation, so the output has no trailing spaces there.
        if (fin > i) r += sangria + texto.substr(i, fin - i);
        r += "\n";
        // After an unterminated last line this is one past the size, which the loop condition
        // turns away before find or substr sees it.
        i = fin + 1;
    }
    return r;
}

}  // namespace

// Both spans view constant tables with static storage, so they stay valid for the whole run and
// callers own nothing.
std::span<const orden> ordenes() { return tabla_ordenes; }
std::span<const apartado> apartados() { return tabla_apartados; }

// Each pc::traduce call happens here, at run time, so the text is built anew on every call.
std::string texto_ayuda() {
    std::string t =
        pc::traduce("Usage: brolconv COMMAND ARGUMENTS...\n       brolconv --help | --version\n\n");
    t += pc::traduce(resumen) + std::string("\n\n") + pc::traduce("Commands:\n");
    for (const orden& o : tabla_ordenes) {
        // Command names and arguments are printed as stored, untranslated, because they are what
        // the user types. The leading std::string makes the + join text, as two plain character
        // pointers cannot be added.
        t += std::string("  ") + o.nombre + " " + o.argumentos + "\n";
        t += sangra(pc::traduce(o.descripcion), "      ");
    }
    // The newline in front sets each section off from what precedes it, the last command included.
    for (const apartado& a : tabla_apartados)
        t += std::string("\n") + pc::traduce(a.titulo) + ":\n" + sangra(pc::traduce(a.texto), "  ");
    return t;
}

}  // namespace brolconv
