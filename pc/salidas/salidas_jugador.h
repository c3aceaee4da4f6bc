// The window's hotkeys' outputs: a screenshot of the picture on screen, and a GIF and a WAV
// recording started and stopped at will, each into one folder under a name of its own (the
// program and the time), never over another file. The recordings are the sinks of --record
// and --wav, registered with the machine while they are under way; one that fails is taken
// off and the run goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/nucleo/anfitrion.h"

namespace pc {

class salidas_jugador {
  public:
    // With `cuatro_tercios`, screenshots are at 4:3 in blocks of whole pixels and GIFs at
    // 640 x 480, as the window shows the picture; without, as the machine scans it out.
    salidas_jugador(std::string carpeta, std::string programa, bool cuatro_tercios);
    ~salidas_jugador();

    // Each gives the line that says what it did: the file, or why none is written; fallo()
    // tells whether the last line, of any of them, was of a failure.
    std::string foto(const cuadro& c);
    // A screenshot of the picture as the window shows it (the CRT look), `ancho` x `alto`
    // pixels 0xAARRGGBB, of refresh `refresco`.
    std::string foto_vista(const uint32_t* pixeles, int ancho, int alto, int64_t refresco);
    std::string alterna_gif(int64_t refresco);
    std::string alterna_wav();
    bool grabando_gif() const { return gif_ != nullptr; }
    bool grabando_wav() const { return wav_ != nullptr; }
    // The name of the last file a screenshot or a recording went to, without its folder.
    const std::string& ultimo_fichero() const { return ultimo_; }

    // A recording that failed since the last look is taken off; the line says why, with the
    // sink's own error (empty while all is well).
    std::string revisa();
    // Finishes the recordings under way; the lines of what was written.
    std::string completa();
    bool fallo() const { return fallo_; }

    // A recording under way, as the machine sees it: a failure stops it, not the run.
    class grabacion_jugador;

  private:
    std::string nombre_libre(const char* extension, int intento) const;
    std::string falla(std::string linea);
    std::string guarda_foto(const std::vector<uint8_t>& png, int64_t refresco);
    std::string completa(std::unique_ptr<grabacion_jugador>& g, const char* que);
    std::string carpeta_, programa_, ultimo_;
    bool cuatro_tercios_;
    bool fallo_ = false;
    std::unique_ptr<grabacion_jugador> gif_, wav_;
};

}  // namespace pc
