// The I/O bus: each port has one device, and a second device that asks for a port already
// taken is refused while the machine is put together, naming the port and both devices.
#include <stdexcept>
#include <string>

#include "maquina_prueba.h"
#include "pc/nucleo/dispositivo.h"

namespace {

// A card that answers every port it registers with one byte.
struct tarjeta final : pc::dispositivo {
    const char* nombre() const override { return "the test card"; }
    uint8_t lee(uint16_t) override { return 0x42; }
};

class Bus : public MaquinaPrueba {};

TEST_F(Bus, UnPuertoTomadoSeNiegaAOtroDispositivo) {
    tarjeta& t = pc::monta<tarjeta>();
    std::string mensaje;
    try {
        pc::registra_puertos(t, 0x3D8, 0x3DA);
    } catch (const std::logic_error& e) {
        mensaje = e.what();
    }
    ASSERT_FALSE(mensaje.empty()) << "a second device took port 0x3DA";
    EXPECT_NE(mensaje.find("0x3DA"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("the VGA"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("the test card"), std::string::npos) << mensaje;
    // Refused whole: the free ports of the range stay unanswered, the VGA keeps its own.
    EXPECT_EQ(pc::lee_puerto(0x3D8), 0xFF);
    EXPECT_NE(pc::lee_puerto(0x3DA), 0x42);
    // A free range is the card's.
    pc::registra_puertos(t, 0x300, 0x301);
    EXPECT_EQ(pc::lee_puerto(0x301), 0x42);
}

}  // namespace
