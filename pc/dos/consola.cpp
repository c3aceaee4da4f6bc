// DOS's console output: printf's text through the teletype service, and the same text on the
// host's standard output in UTF-8 so that it can be read once the window has closed.
#include <stdio_ext.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/bios/bios_video.h"
#include "pc/cp437.h"
#include "pc/dos/dos.h"
#include "pc/hardware/vga.h"
#include "pc/idioma.h"
#include "pc/nucleo/maquina.h"
#include "pc/salida_estandar.h"

namespace pc {

bool vacia_salida_estandar(std::string& error) {
    errno = 0;
    if (fflush(stdout) == 0 && !ferror(stdout)) return true;
    error = traduce("standard output: cannot write: ") + std::string(strerror(errno ? errno : EIO));
    // What could not be written goes, so that the failure is told once.
    __fpurge(stdout);
    clearerr(stdout);
    return false;
}

void escribe_utf8(const char* texto, size_t n) {
    std::string utf8;
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = uint8_t(texto[i]);
        // The teletype acts on these four; every other byte is drawn as its glyph.
        char32_t u = (c == 7 || c == 8 || c == 10 || c == 13) ? c : cp437_a_unicode[c];
        if (c == 0 || c == 13) continue;
        if (u < 0x80) {
            utf8 += char(u);
        } else if (u < 0x800) {
            utf8 += char(0xC0 | (u >> 6));
            utf8 += char(0x80 | (u & 0x3F));
        } else {
            utf8 += char(0xE0 | (u >> 12));
            utf8 += char(0x80 | ((u >> 6) & 0x3F));
            utf8 += char(0x80 | (u & 0x3F));
        }
    }
    fwrite(utf8.data(), 1, utf8.size(), stdout);
    // Standard output that cannot be written (a closed pipe, a full disk) ends the run as a
    // failed output does.
    std::string error;
    if (!vacia_salida_estandar(error)) {
        fprintf(stderr, "%s: %s\n", la_maquina().conf.titulo.c_str(), error.c_str());
        throw fin_programa{1};
    }
}

void imprime(const char* formato, ...) {
    entra();
    char corto[256];
    va_list args;
    va_start(args, formato);
    int n = vsnprintf(corto, sizeof corto, formato, args);
    va_end(args);
    std::string texto;
    if (n < 0) return;
    if (size_t(n) < sizeof corto) {
        texto.assign(corto, size_t(n));
    } else {
        texto.resize(size_t(n) + 1);
        va_start(args, formato);
        vsnprintf(texto.data(), texto.size(), formato, args);
        va_end(args);
        texto.resize(size_t(n));
    }
    maquina& m = la_maquina();
    const estado_vga& v = vga();
    for (char c : texto) {
        avanza(coste_llamada_dos);
        // The run time writes stdout in text mode: a line break goes out as CR LF.
        if (c == '\n') bios_escribe_caracter(v, '\r');
        bios_escribe_caracter(v, uint8_t(c));
    }
    dos().salida += texto;
    if (m.conf.eco) escribe_utf8(texto.data(), texto.size());
}

}  // namespace pc
