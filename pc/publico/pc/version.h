// The project's version, as its CMake project() declares it, for every program's --version.
#pragma once

namespace pc {

extern const char* const version_brol;

}  // namespace pc
