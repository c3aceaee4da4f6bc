#include "pc/version.h"

namespace pc {

const char* const version_brol = BROL_VERSION;

}  // namespace pc
