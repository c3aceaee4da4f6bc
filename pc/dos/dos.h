// DOS and the C run time as one program's run knows them: the text it printed, the files it
// has open, and what kbhit and getch keep from one call to the next. The machine owns it
// like a device; its services are the free functions of pc.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/nucleo/dispositivo.h"
#include "pc/pc.h"

namespace pc {

// The stream takes in the rest of the file whenever its buffer runs dry, so that a reader
// meets the buffer's end only at the end of the file.
struct fichero_abierto : fichero {
    FILE* f = nullptr;
    long posicion = 0;  // the file's own position: where the next read starts
    std::unique_ptr<uint8_t[]> buffer;
    size_t capacidad = 0;
};

struct sistema_dos final : dispositivo {
    sistema_dos() = default;
    // At exit the run time closes whatever the program left open.
    ~sistema_dos() override { cierra_ficheros(); }
    sistema_dos(const sistema_dos&) = delete;
    sistema_dos& operator=(const sistema_dos&) = delete;
    const char* nombre() const override { return "DOS"; }
    void cierra_ficheros();
    // The console's last text leaves its line open.
    bool linea_a_medias() const { return !salida.empty() && salida.back() != '\n'; }

    std::string salida;  // everything printed, as code page 437
    std::vector<std::unique_ptr<fichero_abierto>> ficheros;
    std::string fichero_ausente;  // what the last open asked for when it failed; empty otherwise
    // Told of each file a program opens: the name it asked for and the open descriptor. It
    // may read the file with pread, which leaves the program's position where it is.
    std::function<void(const char* nombre, int descriptor)> al_abrir;
    int pendiente_getch = -1;  // getch keeps the scan code of an extended key for the next call
    uint64_t llamada_kbhit = ~uint64_t(0);  // the machine's call count at the last kbhit
};

sistema_dos& dos();

// The console's text, code page 437, on the host's standard output as UTF-8.
void escribe_utf8(const char* texto, size_t n);

}  // namespace pc
