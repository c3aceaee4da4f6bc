// Fuzz target: any bytes as a settings file, and as a folder given to --screenshots. A refusal
// names the file and quotes little, with no control character; what is accepted, printed as
// --print-config prints it, reads back to the same settings and the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/opciones.h"

namespace {

void comprueba_mensaje(const std::string& error, const char* inicio) {
    if (error.rfind(inicio, 0) != 0 || error.size() > 1024) abort();
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) abort();
}

// The settings printed, read back: the same text again.
void comprueba_vuelta(const pc::configuracion& c) {
    const std::string impreso = pc::texto_ajustes(c);
    pc::configuracion leida;
    std::string error;
    if (!pc::lee_texto_ajustes(impreso, "impreso", leida, error)) abort();
    if (leida.carpeta_fotos != c.carpeta_fotos || pc::texto_ajustes(leida) != impreso) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const std::string texto(reinterpret_cast<const char*>(datos), n);
    pc::configuracion c;
    std::string error;
    if (pc::lee_texto_ajustes(texto, "fuzz", c, error))
        comprueba_vuelta(c);
    else
        comprueba_mensaje(error, "fuzz:");

    // A command line holds no NUL: the bytes up to the first. A file to be saved need not be
    // there, so none is read.
    std::string valor = texto.substr(0, texto.find('\0'));
    std::vector<std::string> args = {"fuzz",          "--config",      "/nonexistent/brol.conf",
                                     "--save-config", "--screenshots", valor};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pc::opciones o;
    error.clear();
    if (!pc::lee_opciones(int(args.size()), argv.data(), o, error)) {
        comprueba_mensaje(error, "--screenshots");
        return 0;
    }
    if (o.conf.carpeta_fotos != valor) abort();
    comprueba_vuelta(o.conf);
    return 0;
}
