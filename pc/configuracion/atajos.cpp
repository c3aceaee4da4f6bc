// The one table of the window's hotkeys.
#include "pc/configuracion/atajos.h"

#include <iterator>

#include "pc/idioma.h"

namespace pc {

namespace {

// X servers and Linux consoles keep Ctrl+Alt+F5 for a virtual terminal, so Ctrl+Shift+F5 comes
// first and Ctrl+Alt+F5 does the same where it is free. Some keyboards give Pause only with Alt.
constexpr atajo tabla[] = {
    {tecla_atajo::f5, con_ctrl, false, accion_atajo::foto,
     traduce_luego(
         "a screenshot of the refresh on screen, as a capture PNG, into the screenshots folder")},
    {tecla_atajo::f5, con_ctrl | con_mayusculas, false, accion_atajo::gif,
     traduce_luego("start or stop a GIF recording, as --record, into that folder")},
    {tecla_atajo::f5, con_ctrl | con_alt, false, accion_atajo::gif,
     traduce_luego("the same, where the system leaves Ctrl+Alt+F5 free")},
    {tecla_atajo::f6, con_ctrl, false, accion_atajo::wav,
     traduce_luego("start or stop a WAV recording of the sound, into that folder")},
    {tecla_atajo::pausa, 0, false, accion_atajo::pausa, traduce_luego("pause and resume")},
    {tecla_atajo::pausa, con_alt, false, accion_atajo::pausa, traduce_luego("pause and resume")},
    {tecla_atajo::f12, con_alt, true, accion_atajo::rapido, traduce_luego("fast forward, silent")},
    {tecla_atajo::f8, con_ctrl, false, accion_atajo::silencio, traduce_luego("mute and unmute")},
    {tecla_atajo::intro, con_alt, false, accion_atajo::pantalla_completa,
     traduce_luego("fullscreen and back")},
    {tecla_atajo::f1, 0, false, accion_atajo::lista,
     traduce_luego("show or hide this list of keys")},
    {tecla_atajo::f11, 0, false, accion_atajo::cifras,
     traduce_luego(
         "show or hide the figures of the last second: display, refreshes, delays and sound")},
};

// One bit per modifier, 1, 2 and 4: a new modificador of value 8 would count as zero here and
// carry no weight in busca_atajo.
int cuenta(uint8_t bits) { return (bits & 1) + ((bits >> 1) & 1) + ((bits >> 2) & 1); }

}  // namespace

std::span<const atajo> atajos() { return tabla; }

// A row matches when its modifiers are a subset of those held, and the row that needs more of them
// wins. F5 with modifiers 5 (Ctrl+Shift) fits both the foto row, 1, and the gif row, 5; their
// counts are 1 and 2, so gif is chosen. On a tie the earlier row stays, as the comparison is
// strict.
const atajo* busca_atajo(tecla_atajo tecla, uint8_t modificadores) {
    const atajo* mejor = nullptr;
    for (const atajo& a : tabla)
        if (a.tecla == tecla && (a.modificadores & modificadores) == a.modificadores &&
            (!mejor || cuenta(a.modificadores) > cuenta(mejor->modificadores)))
            mejor = &a;
    return mejor;
}

std::string nombre_atajo(const atajo& a) {
    // Indexed by the value of tecla_atajo, so the names must keep the enum's order, and a new key
    // needs its name here.
    static constexpr const char* teclas[] = {"F1",  "F5",  "F6",    "F8",
                                             "F11", "F12", "Pause", "Enter"};
    std::string r;
    if (a.modificadores & con_ctrl) r += "Ctrl+";
    if (a.modificadores & con_alt) r += "Alt+";
    if (a.modificadores & con_mayusculas) r += "Shift+";
    return r + teclas[int(a.tecla)];
}

std::vector<linea_atajo> lineas_atajos() {
    std::vector<linea_atajo> r;
    for (size_t i = 0; i < std::size(tabla); ++i) {
        linea_atajo l{nombre_atajo(tabla[i]), traduce(tabla[i].ayuda)};
        // Only neighbouring rows join, so rows meant to share a line must stay together in the
        // table. The help is compared as text, before translation: the two pausa rows join, while
        // the gif rows, whose help differs, stay apart.
        while (i + 1 < std::size(tabla) && tabla[i + 1].accion == tabla[i].accion &&
               std::string(tabla[i + 1].ayuda) == tabla[i].ayuda)
            l.teclas += ", " + nombre_atajo(tabla[++i]);
        // By now i is at the last row joined, whose mantenida speaks for the whole line.
        if (tabla[i].mantenida) l.teclas += traduce(", held");
        r.push_back(l);
    }
    return r;
}

}  // namespace pc
