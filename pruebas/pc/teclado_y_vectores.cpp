// The keyboard as a DOS program sees it: key bytes through interrupt 9 into the BIOS buffer,
// kbhit and getch over that buffer, typematic repeat, and a program's own interrupt 9 routine.
#include <cstdint>
#include <string>
#include <vector>

#include "maquina_prueba.h"
#include "pc/hardware/teclado.h"

namespace {

using TecladoBios = MaquinaPrueba;

// Scan codes of set 1.
constexpr uint8_t tecla_a = 0x1E, tecla_q = 0x10, tecla_z = 0x2C, tecla_1 = 0x02;
constexpr uint8_t mayus_izq = 0x2A, mayus_der = 0x36, control = 0x1D;
constexpr uint8_t arriba = 0x48, izquierda = 0x4B, derecha = 0x4D, abajo = 0x50;

void pulsa(uint8_t codigo, bool extendida = false) {
    pc::teclado().recibe(codigo, extendida, true);
}
void suelta(uint8_t codigo, bool extendida = false) {
    pc::teclado().recibe(codigo, extendida, false);
}
void teclea(uint8_t codigo, bool extendida = false) {
    pulsa(codigo, extendida);
    suelta(codigo, extendida);
}

// Everything getch gives until kbhit says there is nothing more.
std::vector<int> lee_todo() {
    std::vector<int> leido;
    while (pc::kbhit() && leido.size() < 100) leido.push_back(pc::getch());
    return leido;
}

int teclas_en_buffer() {
    const uint8_t* bda = &pc::la_maquina().memoria[pc::mapa::datos_bios];
    int cabeza = bda[0x1A] | bda[0x1B] << 8, cola = bda[0x1C] | bda[0x1D] << 8;
    return ((cola - cabeza + 32) % 32) / 2;
}

TEST_F(TecladoBios, CaracteresConControlYMayusculas) {
    struct caso {
        std::vector<uint8_t> modificadores;
        uint8_t tecla;
        int caracter;
    };
    const caso casos[] = {
        {{}, tecla_a, 'a'},
        {{}, 0x1C, 13},  // Enter
        {{}, 0x01, 27},  // Esc
        {{}, 0x39, ' '},
        {{control}, tecla_q, 17},
        {{control}, tecla_a, 1},
        {{mayus_izq}, tecla_a, 'A'},
        {{mayus_der}, tecla_z, 'Z'},
        {{mayus_izq}, tecla_1, '!'},
        {{}, tecla_1, '1'},
    };
    for (const caso& c : casos) {
        for (uint8_t mod : c.modificadores) pulsa(mod);
        teclea(c.tecla);
        for (uint8_t mod : c.modificadores) suelta(mod);
        EXPECT_EQ(lee_todo(), std::vector<int>{c.caracter})
            << "key " << int(c.tecla) << " with " << c.modificadores.size() << " modifiers";
    }
}

TEST_F(TecladoBios, FlechasDelBloqueDelCursorYDelTecladoNumerico) {
    struct caso {
        uint8_t codigo;
        int esperado;
    };
    const caso casos[] = {{arriba, 72}, {izquierda, 75}, {derecha, 77}, {abajo, 80}};
    for (bool extendida : {true, false}) {
        for (const caso& c : casos) {
            teclea(c.codigo, extendida);
            ASSERT_TRUE(pc::kbhit());
            EXPECT_EQ(pc::getch(), 0);
            ASSERT_TRUE(pc::kbhit()) << "the scan code is still to come";
            EXPECT_EQ(pc::getch(), c.esperado)
                << (extendida ? "cursor block " : "keypad ") << int(c.codigo);
            EXPECT_FALSE(pc::kbhit());
        }
    }
}

TEST_F(TecladoBios, LasTeclasEntranEnLaSiguienteLlamada) {
    teclea(tecla_a);
    teclea(arriba, true);
    EXPECT_EQ(teclas_en_buffer(), 0) << "interrupt 9 has not run yet";
    pc::lee_puerto(0x3DA);  // any call into the machine
    EXPECT_EQ(teclas_en_buffer(), 2) << "all the bytes of both keys were taken";

    // With interrupts off they wait for the flag to come back.
    pc::desactiva_interrupciones();
    teclea(tecla_q);
    pc::delay(100);
    EXPECT_EQ(teclas_en_buffer(), 2);
    pc::activa_interrupciones();
    EXPECT_EQ(teclas_en_buffer(), 3);
    EXPECT_EQ(lee_todo(), (std::vector<int>{'a', 0, 72, 'q'}));
}

TEST_F(TecladoBios, UnaTeclaMantenidaSeRepite) {
    pulsa(tecla_a);
    const int64_t inicio = m().ahora;
    ASSERT_TRUE(pc::kbhit());
    ASSERT_EQ(pc::getch(), 'a');

    // The moment each repeat reaches the buffer, found by polling with kbhit.
    std::vector<int64_t> llegadas;
    while (llegadas.size() < 6) {
        int vueltas = 0;
        while (!pc::kbhit() && ++vueltas < 1000) {
        }
        ASSERT_LT(vueltas, 100) << "kbhit lets the clock run to the next event";
        llegadas.push_back(m().ahora);
        ASSERT_EQ(pc::getch(), 'a');
    }
    EXPECT_NEAR(double(llegadas[0] - inicio), 500e6, 1e6) << "first repeat after 500 ms";
    for (size_t i = 1; i < llegadas.size(); ++i)
        EXPECT_NEAR(double(llegadas[i] - llegadas[i - 1]), 1e9 / 10.9, 1e6) << "10.9 a second";

    // The host's own repeat sends more presses of a held key: they add nothing.
    pc::delay(50);
    pulsa(tecla_a);
    pc::delay(1);
    pulsa(tecla_a);
    EXPECT_TRUE(lee_todo().empty());

    // Released, it stops.
    suelta(tecla_a);
    pc::delay(2000);
    EXPECT_TRUE(lee_todo().empty());

    // Held for two seconds without reading: far more than one key, and the buffer is full.
    pulsa(tecla_z);
    pc::delay(2000);
    suelta(tecla_z);
    EXPECT_EQ(lee_todo(), std::vector<int>(15, 'z'));

    // Too short for a repeat.
    pulsa(tecla_q);
    pc::delay(450);
    suelta(tecla_q);
    EXPECT_EQ(lee_todo(), std::vector<int>{'q'});
}

TEST_F(TecladoBios, ElBufferGuardaQuinceTeclas) {
    const std::string letras = "qwertyuiopasdfghjklz";
    const uint8_t codigos[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                               0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C};
    for (uint8_t c : codigos) {
        teclea(c);
        pc::delay(1);
    }
    std::vector<int> esperado(letras.begin(), letras.begin() + 15);
    EXPECT_EQ(lee_todo(), esperado) << "the first 15 stay, the rest are dropped";
    // Room again once read.
    teclea(codigos[19]);
    EXPECT_EQ(lee_todo(), std::vector<int>{'z'});
}

// --- A program's own keyboard routine ---

std::vector<uint8_t> bytes_recibidos;
uint32_t rutina_bios = 0;

void rutina_con_eoi() {
    bytes_recibidos.push_back(pc::lee_puerto(0x60));
    pc::escribe_puerto(0x20, 0x20);
}

void rutina_sin_eoi() { bytes_recibidos.push_back(pc::lee_puerto(0x60)); }

// Looks at the byte, then hands over to the BIOS, as a program that watches keys does.
void rutina_encadenada() {
    bytes_recibidos.push_back(pc::lee_puerto(0x60));
    pc::registros r;
    pc::llama_lejos(rutina_bios, r);
}

uint32_t lee_vector_9() {
    return uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24);
}

void pon_vector_9(uint32_t dir) {
    pc::escribe_palabra(0, 0x24, uint16_t(dir & 0xFFFF));
    pc::escribe_palabra(0, 0x26, uint16_t(dir >> 16));
}

class VectoresDeInterrupcion : public MaquinaPrueba {
  protected:
    void SetUp() override {
        MaquinaPrueba::SetUp();
        bytes_recibidos.clear();
        rutina_bios = lee_vector_9();
    }
};

TEST_F(VectoresDeInterrupcion, ElVector9LlevaLosBytesALaRutinaDelPrograma) {
    // The BIOS's handler: offset then segment, little-endian, at 0000:0024.
    EXPECT_EQ(m().memoria[0x24] | m().memoria[0x25] << 8, int(rutina_bios & 0xFFFF));
    EXPECT_EQ(m().memoria[0x26] | m().memoria[0x27] << 8, int(rutina_bios >> 16));
    ASSERT_EQ(m().rutinas.count(rutina_bios), 1u) << "vector 9 names code of the machine";

    uint32_t propia = pc::registra_rutina(rutina_con_eoi);
    EXPECT_EQ(pc::registra_rutina(rutina_con_eoi), propia) << "one address a routine";
    pon_vector_9(propia);
    teclea(tecla_a);
    teclea(arriba, true);
    EXPECT_TRUE(bytes_recibidos.empty()) << "delivered at the next call, not before";
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(bytes_recibidos, (std::vector<uint8_t>{0x1E, 0x9E, 0xE0, 0x48, 0xE0, 0xC8}));
    EXPECT_EQ(teclas_en_buffer(), 0) << "the BIOS saw none of them";

    // With the BIOS's vector back, keys reach the buffer again.
    pon_vector_9(rutina_bios);
    teclea(tecla_q);
    EXPECT_EQ(lee_todo(), std::vector<int>{'q'});
    EXPECT_EQ(bytes_recibidos.size(), 6u);
}

TEST_F(VectoresDeInterrupcion, SinFinDeInterrupcionNoLlegaElSiguienteByte) {
    pon_vector_9(pc::registra_rutina(rutina_sin_eoi));
    teclea(tecla_a);
    teclea(tecla_q);
    pc::delay(100);
    EXPECT_EQ(bytes_recibidos, std::vector<uint8_t>{0x1E}) << "IRQ 1 is still in service";
    // The end of interrupt, late: one more byte each time.
    pc::escribe_puerto(0x20, 0x20);
    pc::delay(1);
    EXPECT_EQ(bytes_recibidos, (std::vector<uint8_t>{0x1E, 0x9E}));
    pon_vector_9(pc::registra_rutina(rutina_con_eoi));
    pc::escribe_puerto(0x20, 0x20);
    pc::delay(1);
    EXPECT_EQ(bytes_recibidos, (std::vector<uint8_t>{0x1E, 0x9E, 0x10, 0x90}));
}

TEST_F(VectoresDeInterrupcion, UnaRutinaQueSigueConLaDeLaBios) {
    pon_vector_9(pc::registra_rutina(rutina_encadenada));
    pulsa(mayus_izq);
    teclea(tecla_a);
    suelta(mayus_izq);
    teclea(izquierda, true);
    EXPECT_EQ(lee_todo(), (std::vector<int>{'A', 0, 75}));
    EXPECT_EQ(bytes_recibidos,
              (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA, 0xE0, 0x4B, 0xE0, 0xCB}));
}

}  // namespace
