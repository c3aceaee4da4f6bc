// DOS files for binary reading, with the run time's buffered stream. DOS names do not depend on
// letter case, so a name that is missing as written is also looked for in any case. Only
// regular files are data files: a FIFO, a device or a directory is as missing as no file.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "pc/dos/dos.h"
#include "pc/fichero_regular.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

fichero_abierto* abierto(fichero* f) { return static_cast<fichero_abierto*>(f); }

// What is left of the file past its position, up to a piece of 256 KB: a picture (at most
// 128897 bytes) comes in one read, and a huge file takes no more memory.
constexpr size_t pieza = 256 * 1024;
size_t por_leer(const fichero_abierto* a) {
    struct stat s;
    if (fstat(fileno(a->f), &s) == 0 && s.st_size > a->posicion)
        return std::min(size_t(s.st_size - a->posicion), pieza);
    return 4096;
}

}  // namespace

fichero* abre_fichero(const char* nombre) {
    entra();
    avanza(coste_llamada_dos);
    FILE* f = abre_como_dos(nombre);
    // The host names the file when the program stops for want of it.
    sistema_dos& d = dos();
    d.fichero_ausente = f ? "" : nombre;
    if (!f) return nullptr;
    setvbuf(f, nullptr, _IONBF, 0);  // the stream's buffer is the only one
    if (d.al_abrir) d.al_abrir(nombre, fileno(f));
    auto nuevo = std::make_unique<fichero_abierto>();
    nuevo->f = f;
    nuevo->pos = nuevo->fin = nullptr;
    fichero* p = nuevo.get();
    d.ficheros.push_back(std::move(nuevo));
    return p;
}

// The end of the buffer: read the rest of the file, or give -1 at its end.
int rellena_fichero(fichero* f) {
    fichero_abierto* a = abierto(f);
    size_t n = por_leer(a);
    if (n > a->capacidad) {
        a->buffer.reset(new uint8_t[n]);  // left unset: the read fills it
        a->capacidad = n;
    }
    n = fread(a->buffer.get(), 1, n, a->f);
    a->posicion += long(n);
    a->pos = a->buffer.get();
    a->fin = a->pos + n;
    if (n == 0) return -1;
    return *a->pos++;
}

int situa_fichero(fichero* f, long posicion) {
    fichero_abierto* a = abierto(f);
    a->pos = a->fin = a->buffer.get();
    int r = fseek(a->f, posicion, SEEK_SET);
    if (r == 0) a->posicion = posicion;
    return r;
}

int cierra_fichero(fichero* f) {
    entra();
    auto& lista = dos().ficheros;
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        if (it->get() == f) {
            int r = fclose((*it)->f);
            lista.erase(it);
            return r;
        }
    }
    return -1;
}

void sistema_dos::cierra_ficheros() {
    for (auto& a : ficheros) fclose(a->f);
    ficheros.clear();
}

sistema_dos& dos() { return busca_dispositivo<sistema_dos>(); }

}  // namespace pc
