// The machine's devices: each port has one device, and a second device that asks for a port
// already taken is refused while the machine is put together, naming the port and both
// devices; and the devices end with the machine that owns them.
#include <stdexcept>
#include <string>

#include "maquina_prueba.h"
#include "pc/controladores/raton.h"
#include "pc/controladores/xms.h"
#include "pc/hardware/altavoz.h"
#include "pc/hardware/pic.h"
#include "pc/hardware/puerto_b.h"
#include "pc/hardware/teclado.h"
#include "pc/hardware/vga.h"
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

// The devices live in the machine and go with it: none outlives it for a later call to reach.
TEST_F(Bus, LosDispositivosAcabanConLaMaquina) {
    EXPECT_EQ(pc::vga().modo, 3);
    pc::detiene_maquina();
    EXPECT_THROW(pc::vga(), std::logic_error);
    EXPECT_THROW(pc::pic(), std::logic_error);
    EXPECT_THROW(pc::teclado(), std::logic_error);
    EXPECT_THROW(pc::altavoz(), std::logic_error);
    EXPECT_THROW(pc::puerto_b(), std::logic_error);
    EXPECT_THROW(pc::raton(), std::logic_error);
    EXPECT_THROW(pc::xms(), std::logic_error);
    EXPECT_THROW(pc::dos(), std::logic_error);
    // A machine started again has devices of its own, in their state at power-on.
    arranca(pc::configuracion{});
    EXPECT_TRUE(pc::xms().bloques.empty());
    EXPECT_EQ(pc::vga().modo, 3);
}

}  // namespace
