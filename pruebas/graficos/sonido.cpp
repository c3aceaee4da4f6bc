// The sound effects at the speaker's ports (brol2's build): how many sound() calls each
// makes, with which frequencies, in what time, and the speaker off at the end.
#ifndef GRAFICOS_BROL1

#include <cstdint>
#include <vector>

#include "graficos/graficos.h"
#include "maquina_prueba.h"
#include "pc/hardware/altavoz.h"
#include "pc/hardware/puerto_b.h"

namespace {

class Sonido : public MaquinaPrueba {
  protected:
    void SetUp() override { arranca_registrando(); }

    void arranca_registrando() {
        pc::configuracion conf;
        conf.anota_altavoz = true;
        arranca(conf);
    }
};

// The frequencies each effect's loops hand to sound(), the low 16 bits of their counters.
std::vector<unsigned> frecuencias_sonido() {
    std::vector<unsigned> f;
    for (int32_t c = 0; c < 100000; ++c) f.push_back(unsigned(c) & 0xFFFF);
    return f;
}

std::vector<unsigned> frecuencias_sonido2() {
    std::vector<unsigned> f;
    for (int32_t c = 100000; c > 0; --c) f.push_back(unsigned(c) & 0xFFFF);
    return f;
}

std::vector<unsigned> frecuencias_sonido3() {
    std::vector<unsigned> f;
    for (int32_t c = 10000; c > 0; --c) f.push_back(unsigned(c));
    for (int32_t c = 0; c < 10000; ++c) f.push_back(unsigned(c));
    return f;
}

std::vector<unsigned> frecuencias_sonido4() {
    std::vector<unsigned> f;
    for (int32_t c = 100000, c2 = 0; c > 0; --c, ++c2) {
        f.push_back(unsigned(c) & 0xFFFF);
        f.push_back(unsigned(c2) & 0xFFFF);
    }
    return f;
}

TEST_F(Sonido, LlamadasYFrecuenciasDeCadaEfecto) {
    struct caso {
        const char* nombre;
        void (*efecto)();
        std::vector<unsigned> (*frecuencias)();
        size_t llamadas;    // sound() calls that reach the ports: those above 18 Hz
        int64_t espera_ns;  // before the first
    };
    const caso casos[] = {
        {"sonido", sonido, frecuencias_sonido, 99962, 0},
        {"sonido2", sonido2, frecuencias_sonido2, 99963, 0},
        {"sonido3", sonido3, frecuencias_sonido3, 19963, 100 * 1193 * 1000000000LL / 1193182},
        {"sonido4", sonido4, frecuencias_sonido4, 199925, 0},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        arranca_registrando();
        int64_t inicio = m().ahora;
        c.efecto();
        int64_t fin = m().ahora;

        // Each call that sounds reads port 0x61 and loads a divisor, low byte then high.
        std::vector<uint32_t> cargados, esperados;
        std::vector<pc::acceso_altavoz> otros;
        size_t lecturas = 0;
        bool bajo = true;
        uint8_t byte_bajo = 0;
        for (const pc::acceso_altavoz& a : pc::altavoz().accesos) {
            if (a.puerto == 0x42) {
                if (!bajo) cargados.push_back(byte_bajo | uint32_t(a.valor) << 8);
                byte_bajo = a.valor;
                bajo = !bajo;
            } else if (a.escritura) {
                otros.push_back(a);
            } else {
                ++lecturas;
            }
        }
        for (unsigned f : c.frecuencias())
            if (f > 18) esperados.push_back(1193181 / f);
        EXPECT_EQ(esperados.size(), c.llamadas);
        EXPECT_EQ(cargados, esperados);
        EXPECT_EQ(lecturas, c.llamadas + 1) << "and nosound reads it once";

        // The speaker goes on once, with the mode, and off at the end.
        ASSERT_EQ(otros.size(), 3u);
        EXPECT_EQ(otros[0].puerto, 0x61);
        EXPECT_EQ(otros[0].valor, 3);
        EXPECT_EQ(otros[1].puerto, 0x43);
        EXPECT_EQ(otros[1].valor, 0xB6);
        EXPECT_EQ(otros[2].puerto, 0x61);
        EXPECT_EQ(otros[2].valor, 0);
        EXPECT_EQ(otros[2].momento, fin) << "nosound is the last thing";
        EXPECT_EQ(pc::puerto_b().valor & 3, 0);

        // Time goes only on the ports (and sonido3's delay): 3 accesses a call, 2 more for the
        // first, 2 for nosound.
        const pc::acceso_altavoz& primero = pc::altavoz().accesos.front();
        EXPECT_EQ(primero.momento - inicio, c.espera_ns + pc::coste_puerto);
        EXPECT_EQ(fin - inicio, c.espera_ns + int64_t(3 * c.llamadas + 4) * pc::coste_puerto);
    }
}

}  // namespace

#endif
