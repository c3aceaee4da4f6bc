// What the converter's parts share: its refusals, and files read whole and written whole.
#pragma once

#include <cstdint>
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

// "1 byte", "2 bytes".
std::string cuenta_bytes(size_t n);

std::vector<uint8_t> lee_fichero(const std::string& ruta);

// Written to a temporary file beside `ruta` and renamed over it: a failed run leaves whatever
// was there untouched.
void escribe_fichero(const std::string& ruta, const std::vector<uint8_t>& datos);

// A fresh name beside `ruta` for a file that the caller writes and removes.
std::string reserva_temporal(const std::string& ruta);

}  // namespace brolconv
