// brol1's keyboard handler on the machine's keyboard controller and vector table.
#include "brol1/teclado.h"

#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/altavoz.h"
#include "pc/hardware/pic.h"
#include "pc/hardware/puerto_b.h"
#include "pc/hardware/teclado.h"

namespace {

class Teclado : public MaquinaPrueba {
  protected:
    uint32_t vector_9() const {
        return uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24);
    }
    static void tecla(uint8_t codigo, bool pulsada, bool extendida = true) {
        pc::teclado().recibe(codigo, extendida, pulsada);
        pc::delay(1);  // any call lets the interrupts in
    }
    std::vector<uint8_t> estado(const uint8_t* teclas) const { return {teclas, teclas + 6}; }
};

TEST_F(Teclado, PulsarYSoltarCadaTecla) {
    uint8_t* teclas = instala_teclado();
    struct caso {
        uint8_t codigo;
        bool extendida;
        int entrada;
    };
    const caso casos[] = {{0x48, true, arriba},  {0x50, true, abajo},     {0x4B, true, izquierda},
                          {0x4D, true, derecha}, {0x39, false, espacio},  {0x01, false, escape},
                          {0x48, false, arriba}, {0x4B, false, izquierda}};  // the keypad's too
    for (const caso& c : casos) {
        tecla(c.codigo, true, c.extendida);
        std::vector<uint8_t> esperado(6, 0);
        esperado[size_t(c.entrada)] = 1;
        EXPECT_EQ(estado(teclas), esperado) << int(c.codigo);
        tecla(c.codigo, false, c.extendida);
        EXPECT_EQ(estado(teclas), std::vector<uint8_t>(6, 0)) << int(c.codigo);
    }
}

TEST_F(Teclado, VariasALaVezYCadaUnaSeSueltaSola) {
    uint8_t* teclas = instala_teclado();
    tecla(0x48, true);
    tecla(0x4D, true);
    tecla(0x39, true, false);
    EXPECT_EQ(estado(teclas), (std::vector<uint8_t>{1, 0, 0, 1, 1, 0}));
    tecla(0x4D, false);
    EXPECT_EQ(estado(teclas), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0}));
    // Held for two seconds, the keyboard repeats the press codes: the entries stay 1.
    pc::delay(2000);
    EXPECT_EQ(estado(teclas), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0}));
    // Pressed and released between two looks: nothing to see.
    pc::teclado().recibe(0x50, true, true);
    pc::teclado().recibe(0x50, true, false);
    pc::delay(1);
    EXPECT_EQ(teclas[abajo], 0);
}

TEST_F(Teclado, ElManejadorReconoceYTerminaLaInterrupcion) {
    pc::configuracion conf;
    conf.anota_altavoz = true;  // the writes to port 0x61, in order
    arranca(conf);
    instala_teclado();
    pc::puerto_b().valor = 0x03;  // speaker bits on
    tecla(0x01, true, false);
    std::vector<uint8_t> escritas;
    for (const pc::acceso_altavoz& a : pc::altavoz().accesos)
        if (a.escritura && a.puerto == 0x61) escritas.push_back(a.valor);
    EXPECT_EQ(escritas, (std::vector<uint8_t>{0x80, 0x00})) << "the acknowledge, as whole bytes";
    EXPECT_EQ(pc::puerto_b().valor, 0x00);
    EXPECT_EQ(pc::pic().en_servicio, 0) << "end of interrupt sent";
}

TEST_F(Teclado, InstalarYRestaurarElVector) {
    uint32_t bios = vector_9();
    restaura_teclado();  // before installing: nothing changes
    EXPECT_EQ(vector_9(), bios);
    uint8_t* teclas = instala_teclado();
    uint32_t propio = vector_9();
    EXPECT_NE(propio, bios);
    EXPECT_EQ(m().rutinas.at(propio).simple, &teclado_int);
    // While installed no key reaches the BIOS.
    tecla(0x1E, true, false);  // a
    tecla(0x1E, false, false);
    tecla(0x48, true);
    EXPECT_EQ(teclas[arriba], 1);
    EXPECT_FALSE(pc::kbhit());
    restaura_teclado();
    EXPECT_EQ(vector_9(), bios);
    restaura_teclado();  // again: the same vector
    EXPECT_EQ(vector_9(), bios);
    EXPECT_EQ(teclas[arriba], 1) << "restoring leaves the table as it is";
    // The BIOS keyboard works again, and nothing pressed during play is in its buffer.
    tecla(0x48, false);
    tecla(0x30, true, false);  // b
    tecla(0x30, false, false);
    ASSERT_TRUE(pc::kbhit());
    EXPECT_EQ(pc::getch(), 'b');
    EXPECT_FALSE(pc::kbhit());
}

}  // namespace
