// Host files opened for reading only when they are regular files, or links to one: a FIFO
// would hold the program in open until something wrote to it, and a directory or a device is
// no data file. Those are refused at once.
#pragma once

#include <cstdio>

namespace pc {

// The file, buffered, or nullptr with errno saying why; for what is not a regular file,
// `que_es` (when given) says what it is: "a directory", "a FIFO", "a character device"...
FILE* abre_regular(const char* ruta, const char** que_es = nullptr);

// As DOS finds a file, whose names do not depend on letter case: the file as written, else one
// in the same folder whose name differs from it only in case.
FILE* abre_como_dos(const char* ruta);

}  // namespace pc
