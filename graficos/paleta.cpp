// The palette: the saved palette that pictures load and fades aim at.
#include "graficos/graficos.h"

uint8_t paleta_antigua[768];
