// A device on the machine's bus, the way a board sits in a slot: its state is an object that
// the machine owns for the run, and when it is installed it registers the ports it answers and
// the timed events it needs. The machine's devices are installed from one list
// (dispositivos.cpp).
#pragma once

#include <cstdint>
#include <memory>

namespace pc {

struct dispositivo {
    virtual ~dispositivo() = default;
};

// Hands a device's state to the machine, which keeps it until it stops.
void guarda_dispositivo(std::unique_ptr<dispositivo> d);
template <typename T>
T* monta() {
    auto d = std::make_unique<T>();
    T* p = d.get();
    guarda_dispositivo(std::move(d));
    return p;
}

using lector_puerto = uint8_t (*)(uint16_t puerto);
using escritor_puerto = void (*)(uint16_t puerto, uint8_t valor);
// When what the port reads may next change, after `momento`: a loop that does nothing but
// poll it lets the clock jump there.
using cambio_puerto = int64_t (*)(uint16_t puerto, int64_t momento);

// Ports `primero` to `ultimo` go to the device. A port nobody answers reads 0xFF.
void registra_puertos(uint16_t primero, uint16_t ultimo, lector_puerto lee, escritor_puerto escribe,
                      cambio_puerto cambio = nullptr);

// A timed event of the device: when it falls next (INT64_MAX for never), and what happens when
// the clock reaches it. A device that moves its next event earlier calls adelanta_evento.
void registra_evento(int64_t (*proximo)(), void (*atiende)(int64_t momento));
void adelanta_evento(int64_t momento);

// Puts a routine's code address (segment << 16 | offset) in an interrupt vector.
void pon_vector(uint8_t numero, uint32_t direccion);

}  // namespace pc
