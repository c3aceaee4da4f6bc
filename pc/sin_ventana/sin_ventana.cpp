// The headless backend: it takes the pictures and the sound and waits for nothing.
#include "pc/sin_ventana/sin_ventana.h"

namespace pc {

namespace {

// Keys come from the script and pictures go to the outputs, both handled by the machine
// itself; so this backend takes no picture and no sound, and lets the virtual clock run as
// fast as the host can.
class sin_ventana final : public anfitrion {
  public:
    bool recoge_eventos(std::vector<tecla_anfitrion>&) override { return true; }
    void sincroniza(int64_t) override {}
};

}  // namespace

std::unique_ptr<anfitrion> crea_sin_ventana() { return std::make_unique<sin_ventana>(); }

}  // namespace pc
