// The host's catalogue of texts: found from the executable's folder (the build's locale/, or
// the installed share/locale/), read in UTF-8, in the language the environment names. The page
// has no catalogue: its host texts are the page's own.
#include "pc/idioma.h"

#ifdef __EMSCRIPTEN__

namespace pc {

const char* traduce(const char* texto) { return texto; }

}  // namespace pc

#else

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "pc/carpeta_programa.h"

namespace pc {

namespace {

constexpr const char* dominio = "brol";

// Where the catalogues lie from the executable's folder: in the build, and once installed.
constexpr const char* junto_al_programa[] = {BROL_LOCALE_COMPILACION, BROL_LOCALE_INSTALADO};

// The locale the first of LC_ALL, LC_MESSAGES and LANG that is set names, or null.
const char* locale_pedido() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(variable);
        if (v && *v) return v;
    }
    return nullptr;
}

// Only the messages follow the locale: numbers in the host's lines and files stay as they are.
// Where the locale named is not generated, setlocale leaves C, in which gettext speaks English;
// the host's texts are UTF-8 whatever the locale, so the language named is still read, through
// LANGUAGE, which gettext heeds in C.UTF-8, unless LANGUAGE already names one.
void elige_idioma() {
    if (setlocale(LC_MESSAGES, "")) return;
    const char* pedido = locale_pedido();
    if (!pedido || !strcmp(pedido, "C") || !strcmp(pedido, "POSIX")) return;
    if (!setlocale(LC_MESSAGES, "C.UTF-8")) return;
    const char* lenguas = getenv("LANGUAGE");
    if (!lenguas || !*lenguas) setenv("LANGUAGE", pedido, 1);
}

void prepara_catalogo() {
    elige_idioma();
    std::string carpeta = carpeta_del_programa();
    if (!carpeta.empty()) {
        for (const char* relativa : junto_al_programa) {
            std::string dir = carpeta + relativa;
            if (es_directorio(dir)) {
                bindtextdomain(dominio, dir.c_str());
                break;
            }
        }
    }
    bind_textdomain_codeset(dominio, "UTF-8");
}

}  // namespace

const char* traduce(const char* texto) {
    static const bool preparado = (prepara_catalogo(), true);
    (void)preparado;
    return dgettext(dominio, texto);
}

}  // namespace pc

#endif
