// The version the project declares, for --version.
#include "pc/version.h"

namespace pc {

const char* const version_brol = BROL_VERSION;

}  // namespace pc
