// What the converter's parts share: its refusals, input files read as far as their format
// goes, and files read whole and written whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace brolconv {

// A refused file or a failed write; the message names the file and says what is wrong.
struct error_conversion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void rechaza(const std::string& fichero, const std::string& motivo);

// A warning that does not stop the conversion.
void avisa(const std::string& fichero, const std::string& motivo);

// A line on what the conversion did.
void informa(const std::string& fichero, const std::string& texto);

// "1 byte", "2 bytes".
std::string cuenta_bytes(uint64_t n);

// An input file, opened for reading; what is not a regular file (a directory, a FIFO, a
// device) is refused at once.
FILE* abre_entrada(const std::string& ruta);

// The start of an input file: its first `tope` bytes (all of them if it is shorter), beside
// its size, so that no file is read further than its format can use.
struct principio_fichero {
    std::vector<uint8_t> datos;
    uint64_t tam = 0;
};
principio_fichero lee_principio(const std::string& ruta, size_t tope);

// Written to a temporary file beside `ruta` and renamed over it: a failed run leaves whatever
// was there untouched.
void escribe_fichero(const std::string& ruta, const std::vector<uint8_t>& datos);

}  // namespace brolconv
