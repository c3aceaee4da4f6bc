// The host's look at each data file a program opens: a file that is not what its name says
// gets one line on standard error, once per name. The program reads it as the PC did.
#pragma once

#include <set>
#include <string>

namespace pc {

class vigia_datos {
  public:
    explicit vigia_datos(const char* programa) : programa_(programa) {}
    // Examines the open file (read with pread) and says its fault, the first time a name comes;
    // true that first time.
    bool examina(const char* nombre, int descriptor);
    // The last fault said, as its line without the program's name; empty when none was.
    const std::string& ultima_falta() const { return ultima_; }

  private:
    const char* programa_;
    std::set<std::string> vistos_;
    std::string ultima_;
};

}  // namespace pc
