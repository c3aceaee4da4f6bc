// --record-keys: the keys and the mouse as they reached the machine, from the key script and
// from the host alike, written as a key script that --keys replays to the same frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/entradas.h"
#include "pc/salidas/sumidero_fichero.h"

namespace pc {

struct ajustes_maquina;

class registro_teclas final : public sumidero_fichero, public oyente_entradas {
  public:
    registro_teclas() : sumidero_fichero("--record-keys") {}
    // Makes the file and writes its heading: the program, and the machine's settings that a
    // replay must repeat.
    bool prepara(const std::string& ruta, const ajustes_maquina& c, std::string& error);
    // One event, at the refresh it reached the machine.
    void anota(const evento_entrada& e) override;
    // A data file the run read, with its digest, as a "# data" comment.
    void anota_dato(const std::string& nombre, const std::string& huella);
    // How the run ended, as the last comment: where, with what status, and by whom.
    void anota_fin(int64_t refresco, int estado, bool del_programa);
    bool completa() override { return cierra(); }

  private:
    void escribe_linea(const std::string& linea);
};

// Null, with the reason, when the file cannot be made.
std::unique_ptr<registro_teclas> crea_registro_teclas(const std::string& ruta,
                                                      const ajustes_maquina& c, std::string& error);

}  // namespace pc
