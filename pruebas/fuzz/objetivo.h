// Fuzz targets feed a reader the bytes of one file, on a fresh headless machine.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/dos/dos.h"
#include "pc/equipo/equipo.h"
#include "pc/nucleo/maquina.h"

// Writes the input where the machine's files are found; the caller runs the reader on
// `nombre`. One machine serves every input, its heap emptied each time, since building a
// fresh one would cost more than the reader itself.
class entrada_fuzz {
  public:
    entrada_fuzz(const uint8_t* datos, size_t n) {
        nombre_ = "/dev/shm/brol_fuzz_" + std::to_string(getpid());
        FILE* f = fopen(nombre_.c_str(), "wb");
        if (f) {
            fwrite(datos, 1, n, f);
            fclose(f);
        }
        if (!pc::hay_maquina()) {
            pc::ajustes_maquina conf;
            conf.eco = false;
            pc::arranca_maquina(conf, nullptr);
        }
        pc::la_maquina().lejano.bloques.clear();
        pc::la_maquina().cercano.bloques.clear();
        pc::dos().salida.clear();
    }
    ~entrada_fuzz() {
        pc::dos().cierra_ficheros();
        remove(nombre_.c_str());
    }
    const char* nombre() const { return nombre_.c_str(); }

  private:
    std::string nombre_;
};
