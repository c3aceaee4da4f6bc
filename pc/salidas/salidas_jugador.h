// The window's hotkeys' outputs: a screenshot of the picture on screen, and a GIF and a WAV
// recording started and stopped at will, each into one folder under a name of its own (the
// program and the time), never over another file. They are the sinks of --capture, --record
// and --wav, fed by the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/nucleo/anfitrion.h"

namespace pc {

class salidas_jugador {
  public:
    salidas_jugador(std::string carpeta, std::string programa);

    // Each gives the line that says what it did: the file, or why none is written.
    std::string foto(const cuadro& c);
    std::string alterna_gif(int64_t refresco);
    std::string alterna_wav();
    bool grabando_gif() const { return gif_ != nullptr; }
    bool grabando_wav() const { return wav_ != nullptr; }

    // The recordings under way take each picture and the sound; one that fails stops, and the
    // line says why (empty while all is well).
    bool quiere_cuadro(int64_t k) const { return gif_ && gif_->quiere_cuadro(k); }
    std::string toma_cuadro(const cuadro& c);
    std::string toma_sonido(const int16_t* muestras, size_t n);
    // Finishes the recordings under way; the lines of what was written.
    std::string termina();

  private:
    std::string nombre_libre(const char* extension, int intento) const;
    std::string termina(std::unique_ptr<sumidero>& s, const std::string& ruta, const char* que);
    std::string carpeta_, programa_;
    std::unique_ptr<sumidero> gif_, wav_;
    std::string ruta_gif_, ruta_wav_;
};

}  // namespace pc
