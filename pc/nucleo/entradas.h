// What reaches the machine from outside: keys, the mouse, and a stop. Sources are registered
// at start-up like sinks, and the clock asks each, in the order they came, at every refresh
// before its picture goes out, and again once the host has waited for the refresh's real
// time; what they bring goes to the machine's receiver (its keyboard and mouse), and each
// input that changed what the machine holds goes to the listeners, stamped with the refresh.
#pragma once

#include <cstdint>

namespace pc {

// One input, at display refresh `refresco`: a key (`codigo` in scan code set 1, `extendida`
// when it comes after 0xE0) or a mouse button (`codigo` 0 left, 1 right, 2 middle) goes down
// or up, or the mouse moves to (x, y), in the mouse driver's units.
struct evento_entrada {
    enum clase : uint8_t { tecla, boton, movimiento };
    clase tipo = tecla;
    int64_t refresco = 0;
    uint8_t codigo = 0;
    bool extendida = false;
    bool pulsada = false;
    int x = 0, y = 0;
};

// Where inputs reach the machine: the assembled machine's keyboard and mouse.
class receptor_entradas {
  public:
    virtual ~receptor_entradas() = default;
    virtual void recibe(const evento_entrada& e) = 0;
};

class fuente_entradas {
  public:
    virtual ~fuente_entradas() = default;
    // Refresh k is about to go out: what came since the last, to `r`. A stop from outside
    // (the window closed, a signal) throws fin_programa.
    virtual void entrega(int64_t k, receptor_entradas& r) = 0;
    // Refresh k has gone out and the host has waited for its real time: what came meanwhile,
    // taken as late as can be so that the machine uses it at once. The machine handles it
    // after the refresh, as it does what came before the picture: both count as refresh k.
    virtual void entrega_tras_espera(int64_t k, receptor_entradas& r) { (void)k, (void)r; }
};

// Told of each input that changed the machine's keyboard or mouse: --record-keys.
class oyente_entradas {
  public:
    virtual ~oyente_entradas() = default;
    virtual void anota(const evento_entrada& e) = 0;
};

// The running machine's inputs, from now on; they must outlive it, or its run.
void registra_fuente(fuente_entradas* f);
void registra_oyente(oyente_entradas* o);
// Where the assembled machine takes its inputs.
void pon_receptor(receptor_entradas* r);
// An input changed the machine: each listener hears it, at its refresh.
void anota_entrada(const evento_entrada& e);

}  // namespace pc
