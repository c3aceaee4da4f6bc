// SDL's simple message box for a refused start, on the display the window would have used.
#include "pc/ventana/dialogo.h"

#include <SDL.h>

#include "pc/idioma.h"
#include "pc/ventana/pantalla.h"

namespace pc {

void muestra_rechazo(const std::string& programa, const std::string& texto) {
    std::string error;
    if (!abre_pantalla(programa, error)) return;
    std::string titulo = programa + traduce(": cannot start");
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titulo.c_str(), texto.c_str(), nullptr);
}

}  // namespace pc
