// Every file the host writes (captures, recordings, sound, the converter's pictures) goes
// through here: it is made fresh under a random name of its own beside the target, never
// following a link, and takes the target's name only when it is whole. A file not finished is
// removed, whatever way the run ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace pc {

class fichero_salida {
  public:
    fichero_salida() = default;
    ~fichero_salida() { descarta(); }
    fichero_salida(const fichero_salida&) = delete;
    fichero_salida& operator=(const fichero_salida&) = delete;

    // Makes the temporary file. Refused, with the reason in `error`: a target that exists and
    // is not a regular file, a folder that cannot be written. Unless `reemplaza`, the file
    // takes its name only if nothing has it by then.
    bool abre(const std::string& ruta, std::string& error, bool reemplaza = true);
    bool abierto() const { return f_ != nullptr; }
    const std::string& ruta() const { return ruta_; }
    const std::string& nombre() const { return nombre_; }

    // The file this one replaces lends it its mode, and its owner where this process may give
    // it; false, with the reason, when the mode cannot be kept.
    bool conserva_modo(std::string& error);
    // False once any write has failed; the first failure's reason is kept for `termina`.
    bool escribe(const void* datos, size_t n);
    bool situa(long posicion);
    // Writes out what is buffered, gives the file the usual permissions and renames it into
    // place. On failure the temporary file is removed and `error` names the target.
    bool completa(std::string& error);
    // Removes the temporary file, if there is one.
    void descarta();
    // The reason of a failed write so far, naming the target; empty while all is well.
    std::string fallo() const;

  private:
    bool pon_nombre();
    std::string nombre_;           // as the user gave it, for messages
    std::string ruta_, temporal_;  // absolute, so that a change of directory does not matter
    FILE* f_ = nullptr;
    int errno_ = 0;
    bool reemplaza_ = true;
};

// A whole file at once: made, written and named, or not there at all, with the reason.
bool escribe_fichero(const std::string& ruta, const void* datos, size_t n, std::string& error,
                     bool reemplaza = true);

// Whether `ruta` could be written: it is missing or a regular file (not a link, a folder or a
// device). The absolute name is what two outputs are compared by.
bool comprueba_destino(const std::string& ruta, std::string& error);
// Makes a folder and the folders above it that are missing.
bool crea_carpeta(const std::string& ruta, std::string& error);
std::string ruta_absoluta(const std::string& ruta);

}  // namespace pc
