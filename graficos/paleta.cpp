// The palette: the saved palette that pictures load and fades aim at.
#include "graficos/graficos.h"
#include "pc/pc.h"

uint8_t* paleta_antigua;

namespace {

const bool colocada = (pc::registra_estatico(&paleta_antigua, 768), true);

}  // namespace
