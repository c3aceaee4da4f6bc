// A file written whole in one go through the output helper: under a temporary name, renamed
// into place only when every byte is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// False, with the reason naming the file in `error`, when it could not be written whole; then
// nothing stands under its name that was not there before.
bool escribe_fichero(const std::string& ruta, std::string_view bytes, std::string& error);

}  // namespace pc
