// A device on the machine's bus, the way a board sits in a slot: an object that the machine
// owns for the run, which at its start registers the ports it answers and the timed event it
// needs. The bus and the clock call the device itself, so a device keeps no state outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace pc {

class dispositivo {
  public:
    virtual ~dispositivo() = default;
    // What the device is, for messages: "the VGA".
    virtual const char* nombre() const = 0;

    // Its ports, as registered: a read, a write, and when what a polled port reads may next
    // change after `momento` (a loop that does nothing but poll it lets the clock jump there).
    virtual uint8_t lee(uint16_t puerto) {
        (void)puerto;
        return 0xFF;
    }
    virtual void escribe(uint16_t puerto, uint8_t valor) { (void)puerto, (void)valor; }
    virtual int64_t cambio(uint16_t puerto, int64_t momento) {
        (void)puerto;
        return momento;
    }

    // Its timed event, as registered: when it falls next (INT64_MAX for never), and what
    // happens when the clock reaches it.
    virtual int64_t proximo() const { return INT64_MAX; }
    virtual void atiende(int64_t momento) { (void)momento; }
};

// How the bus uses a range of ports: writes always go to the device; reads too, or else they
// read 0xFF as a port nobody answers; and a polled one may let the clock jump.
struct uso_puertos {
    bool lectura = true;
    bool sondeo = false;
};

// Ports `primero` to `ultimo` go to `d`. A port that another device answers already is a fault
// in the machine's assembly: std::logic_error, naming the port and both devices.
void registra_puertos(dispositivo& d, uint16_t primero, uint16_t ultimo, uso_puertos uso = {});

// The clock asks `d` for its next event and runs it when it comes. A device that moves its
// next event earlier calls adelanta_evento.
void registra_evento(dispositivo& d);
void adelanta_evento(int64_t momento);

// Each kind of device has a number of its own, given the first time it is asked for, by
// which the machine finds its device of that kind at once.
size_t numera_clase_dispositivo();
template <typename T>
size_t clase_dispositivo() {
    static const size_t n = numera_clase_dispositivo();
    return n;
}

// Hands a device of kind `clase` to the machine, which keeps it until it stops.
void guarda_dispositivo(std::unique_ptr<dispositivo> d, size_t clase);
// Builds a device on the running machine, which owns it from then on.
template <typename T, typename... A>
T& monta(A&&... argumentos) {
    auto d = std::make_unique<T>(std::forward<A>(argumentos)...);
    T& r = *d;
    guarda_dispositivo(std::move(d), clase_dispositivo<T>());
    return r;
}
// The running machine's device of kind T; std::logic_error when it has none.
dispositivo& busca_clase(size_t clase);
template <typename T>
T& busca_dispositivo() {
    return static_cast<T&>(busca_clase(clase_dispositivo<T>()));
}
// Puts a routine's code address (segment << 16 | offset) in an interrupt vector.
void pon_vector(uint8_t numero, uint32_t direccion);

}  // namespace pc
