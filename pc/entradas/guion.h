// Key scripts: one event a line, "REFRESH KEY down|up", "REFRESH mouse X Y" (a move, in the
// mouse driver's units) or "REFRESH lbutton|rbutton|mbutton down|up"; '#' to the end of a
// line is a comment, and "# data NAME fnv1a64 DIGEST" names a data file the recorded run read
// with its digest. A script is checked whole before the run, keeping nothing but where its
// lines go back in refresh, and read again line by line as the run goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/nucleo/entradas.h"

namespace pc {

constexpr size_t max_linea_guion = 4096;  // bytes before the end of the line
// A script that cannot be read twice (a pipe, a device) is kept whole, up to this.
constexpr size_t max_guion_una_vez = 16 << 20;
// The places where a script's refresh goes back, plus one: each is read on its own.
constexpr size_t max_tramos_guion = 256;

// Parses one line without its '\n'; on `mala`, `error` says what is wrong, quoting at most
// 80 bytes of the line.
enum class linea_guion { vacia, evento, mala };
linea_guion lee_linea_guion(std::string_view linea, evento_entrada& e, std::string& error);

// A data file a recorded run read, from a "# data" comment: its name and its FNV-1a digest.
struct dato_guion {
    std::string nombre, huella;
};
// False for a line that is no such comment.
bool lee_dato_guion(std::string_view linea, dato_guion& d);

// Where a script's bytes are: a regular file, read at any place; or the whole text, kept in
// memory (a test's, or what a pipe or device gave, read once as the check asks for it).
class fuente_guion {
  public:
    fuente_guion(std::string texto, std::string nombre);
    ~fuente_guion();
    fuente_guion(const fuente_guion&) = delete;
    fuente_guion& operator=(const fuente_guion&) = delete;

    // nullptr, with a message that names it, for what cannot be read or is a directory.
    static std::shared_ptr<fuente_guion> abre(const std::string& nombre, std::string& error);

    // Up to n bytes from `posicion`, fewer only at the end; -1 with a message on a failure.
    int64_t lee(int64_t posicion, char* destino, size_t n, std::string& error);
    const std::string& nombre() const { return nombre_; }

  private:
    fuente_guion(int fd, bool regular, std::string nombre);
    int fd_ = -1;
    bool regular_ = false;
    std::string texto_;
    std::string nombre_;
};

// The lines between two places of a source, each of max_linea_guion bytes at most.
class lector_lineas {
  public:
    lector_lineas(fuente_guion& fuente, int64_t desde, int64_t hasta, int64_t primera_linea,
                  size_t tam_buffer);
    enum resultado { linea, fin, fallo };
    // The next line without its '\n', valid until the next call; a message on a failure.
    resultado siguiente(std::string_view& texto, std::string& error);
    int64_t numero() const { return numero_; }                             // of the last line given
    int64_t inicio() const { return inicio_; }                             // where it begins
    int64_t posicion() const { return posicion_ - int64_t(fin_ - ini_); }  // what follows

  private:
    fuente_guion& fuente_;
    std::vector<char> buffer_;
    size_t ini_ = 0, fin_ = 0;  // the bytes read and not yet given
    int64_t posicion_, hasta_;  // of buffer_[fin_] in the source, and where to stop
    int64_t numero_, inicio_ = 0;
    bool agotada_ = false;
};

// A script checked whole: its source, and where each run of lines in order of refresh begins.
struct guion_teclas {
    struct tramo {
        int64_t inicio, linea;
    };
    std::shared_ptr<fuente_guion> fuente;  // null: no script
    std::vector<tramo> tramos;
    int64_t fin = 0;                // the length checked
    std::vector<dato_guion> datos;  // the data files the recorded run read
};

// Checks every line; a line that does not parse gives a message with the file and line.
bool prepara_guion(std::shared_ptr<fuente_guion> fuente, guion_teclas& g, std::string& error);
bool lee_guion(const std::string& texto, const std::string& nombre, guion_teclas& g,
               std::string& error);

// Reads a checked script as the run goes: its key lines and its mouse lines each in order of
// refresh and, at one refresh, of lines, as if the script had been sorted by refresh.
class lector_guion {
  public:
    explicit lector_guion(const guion_teclas& g);
    // The next key event (or mouse event) at refresh `hasta` or before; false if none is due.
    // A line that no longer parses (the file changed since its check) throws runtime_error.
    bool siguiente(bool de_raton, int64_t hasta, evento_entrada& e);

  private:
    struct cursor {
        lector_lineas lineas;
        bool hay = false;  // `e` is its next event
        evento_entrada e;
    };
    void avanza(cursor& c, bool de_raton);
    std::shared_ptr<fuente_guion> fuente_;
    std::vector<cursor> cursores_[2];  // keys, mouse: one a run
};

// A key script as an input of the machine: at each refresh, its keys due by then, then its
// mouse. The script is opened at the first refresh.
class entrada_guion final : public fuente_entradas {
  public:
    explicit entrada_guion(guion_teclas g) : guion_(std::move(g)) {}
    void entrega(int64_t k, receptor_entradas& r) override;

  private:
    guion_teclas guion_;
    std::unique_ptr<lector_guion> lector_;
};

}  // namespace pc
