// A sink that writes one file through the output helper, with the one way a sink's file
// fails: the first reason is kept, naming the file, the temporary is removed, and the sink
// writes nothing more. Its error reads "OPTION: reason".
#pragma once

#include <cstddef>
#include <string>

#include "pc/fichero_salida.h"
#include "pc/nucleo/anfitrion.h"

namespace pc {

class sumidero_fichero : public sumidero {
  public:
    explicit sumidero_fichero(std::string opcion) : opcion_(std::move(opcion)) {}

    bool abre(const std::string& ruta, std::string& error, bool reemplaza = true) {
        return f_.abre(ruta, error, reemplaza);
    }
    std::string error() const override { return opcion_ + ": " + error_; }

  protected:
    // False, failing, when the write fails.
    bool escribe(const void* datos, size_t n) { return f_.escribe(datos, n) || falla(); }
    bool situa(long posicion) { return f_.situa(posicion) || falla(); }
    // Fails with the failed write's reason, or else `motivo`, or else the file's name alone.
    bool falla(const std::string& motivo = "");
    // The file takes its name, unless a write failed on the way.
    bool cierra();
    const std::string& nombre() const { return f_.nombre(); }
    // The reason of the failure, naming the file; empty while all is well.
    const std::string& motivo() const { return error_; }
    void descarta() { f_.descarta(); }

  private:
    fichero_salida f_;
    std::string opcion_, error_;
};

}  // namespace pc
