// The speaker: sound and nosound at the ports, channel 2's count, and the sound the chip
// makes as the host hears it, sample by sample.
#include "pc/hardware/altavoz.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "maquina_prueba.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/puerto_b.h"

namespace {

constexpr double hz_muestras = 48000;
constexpr int amplitud = 8000;

struct acceso {
    uint16_t puerto;
    uint8_t valor;
    bool escritura;
    bool operator==(const acceso&) const = default;
};

std::ostream& operator<<(std::ostream& o, const acceso& a) {
    return o << (a.escritura ? "out " : "in ") << std::hex << a.puerto << "=" << int(a.valor)
             << std::dec;
}

const acceso lee_61(uint8_t v) { return {0x61, v, false}; }
const acceso escribe(uint16_t puerto, uint8_t v) { return {puerto, v, true}; }

// A host that only listens.
class oido final : public pc::anfitrion {
  public:
    std::vector<int16_t> muestras;
    bool recoge_eventos(std::vector<pc::tecla_anfitrion>&) override { return true; }
    void sincroniza(int64_t) override {}
    bool quiere_sonido() const override { return true; }
    bool toma_sonido(const int16_t* m, size_t n) override {
        muestras.insert(muestras.end(), m, m + n);
        return true;
    }
};

class Altavoz : public MaquinaPrueba {
  protected:
    void SetUp() override {
        pc::configuracion conf;
        conf.anota_altavoz = true;
        arranca(conf);
    }

    std::vector<acceso> accesos() const {
        std::vector<acceso> a;
        for (const pc::acceso_altavoz& r : pc::altavoz().accesos)
            a.push_back({r.puerto, r.valor, r.escritura});
        return a;
    }
};

// The machine with a host that listens; `escucha` ends the run and gives the whole sound.
class Sonido : public MaquinaPrueba {
  protected:
    void SetUp() override { arranca_con_oido(); }

    void arranca_con_oido() {
        pc::detiene_maquina();
        oido_.muestras.clear();
        pc::configuracion conf;
        conf.eco = false;
        pc::arranca_maquina(conf, &oido_);
    }

    const std::vector<int16_t>& escucha() {
        pc::reparte_sonido(pc::vacia_altavoz());
        return oido_.muestras;
    }

    oido oido_;
};

// Channel 2 in mode 3 with this count, low byte then high.
void programa(uint32_t cuenta) {
    pc::escribe_puerto(0x43, 0xB6);
    pc::escribe_puerto(0x42, cuenta & 0xFF);
    pc::escribe_puerto(0x42, (cuenta >> 8) & 0xFF);
}

void espera_ns(int64_t ns) { pc::avanza(ns); }

double muestra_de(int64_t ns) { return double(ns) * hz_muestras / 1e9; }

// Where the timer's tick `t` falls, in samples.
double muestra_del_tick(int64_t t) { return double(t) * hz_muestras / double(pc::hz_timer); }

int64_t tick_de(int64_t ns) { return ns * pc::hz_timer / 1000000000; }

// The square wave's edges: where it crosses zero on its way from one level to the other (a
// quarter of the amplitude past zero, so ripple near a level never counts), interpolated
// between samples.
std::vector<double> bordes(const std::vector<int16_t>& x, size_t desde = 0,
                           size_t hasta = SIZE_MAX) {
    std::vector<double> b;
    int lado = 0;
    double cruce = -1;
    for (size_t i = desde + 1; i < std::min(hasta, x.size()); ++i) {
        if ((x[i - 1] < 0) != (x[i] < 0))
            cruce = double(i - 1) + double(x[i - 1]) / double(x[i - 1] - x[i]);
        int nuevo = x[i] > amplitud / 4 ? 1 : x[i] < -amplitud / 4 ? -1 : lado;
        if (nuevo != lado && lado != 0) b.push_back(cruce);
        lado = nuevo;
    }
    return b;
}

int max_diferencia(const std::vector<int16_t>& x, size_t desde = 0, size_t hasta = SIZE_MAX) {
    int d = 0;
    for (size_t i = desde + 1; i < std::min(hasta, x.size()); ++i)
        d = std::max(d, std::abs(x[i] - x[i - 1]));
    return d;
}

int max_nivel(const std::vector<int16_t>& x, size_t desde = 0, size_t hasta = SIZE_MAX) {
    int v = 0;
    for (size_t i = desde; i < std::min(hasta, x.size()); ++i) v = std::max(v, std::abs(+x[i]));
    return v;
}

// --- sound and nosound, port by port ---

TEST_F(Altavoz, SoundEnLosPuertos) {
    struct caso {
        uint8_t puerto_61;
        unsigned frecuencia;
        std::vector<acceso> esperados;
    };
    const caso casos[] = {
        // 18 Hz and below, and what is that in its low 16 bits, touch nothing.
        {0x00, 0, {}},
        {0x00, 1, {}},
        {0x00, 18, {}},
        {0x00, 65536, {}},
        {0x00, 65536 + 18, {}},
        // From silence: both bits on, the mode, then the divisor 1193181 / f.
        {0x00,
         19,
         {lee_61(0), escribe(0x61, 3), escribe(0x43, 0xB6), escribe(0x42, 0x4F),
          escribe(0x42, 0xF5)}},  // 62799
        {0xF0,
         1000,
         {lee_61(0xF0), escribe(0x61, 0xF3), escribe(0x43, 0xB6), escribe(0x42, 0xA9),
          escribe(0x42, 0x04)}},  // 1193
        // Already sounding, or one of the bits set: only the divisor.
        {0x03, 65535, {lee_61(0x03), escribe(0x42, 18), escribe(0x42, 0)}},
        {0x01, 440, {lee_61(0x01), escribe(0x42, 0x97), escribe(0x42, 0x0A)}},  // 2711
        {0x82, 440, {lee_61(0x82), escribe(0x42, 0x97), escribe(0x42, 0x0A)}},
        {0x03, 65536 + 440, {lee_61(0x03), escribe(0x42, 0x97), escribe(0x42, 0x0A)}},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "f " << c.frecuencia << ", 0x61 = " << int(c.puerto_61));
        pc::escribe_puerto(0x61, c.puerto_61);
        pc::altavoz().accesos.clear();
        int64_t antes = m().ahora;
        pc::sound(c.frecuencia);
        EXPECT_EQ(accesos(), c.esperados);
        EXPECT_EQ(m().ahora - antes, int64_t(c.esperados.size()) * pc::coste_puerto)
            << "each access costs its bus time, and nothing else does";
    }
}

TEST_F(Altavoz, SoundProgramaElDivisor) {
    struct caso {
        unsigned frecuencia;
        uint32_t divisor;
    };
    for (caso c : {caso{19, 62799}, caso{20, 59659}, caso{440, 2711}, caso{1000, 1193},
                   caso{20000, 59}, caso{65535, 18}}) {
        pc::sound(c.frecuencia);
        EXPECT_EQ(pc::altavoz().divisor, c.divisor) << c.frecuencia;
        EXPECT_EQ(pc::altavoz().bits, 3);
    }
}

TEST_F(Altavoz, NosoundApagaLosDosBitsYGuardaLosDemas) {
    for (uint8_t v : std::initializer_list<uint8_t>{0xFF, 0x03, 0x80, 0x4B, 0x00}) {
        pc::escribe_puerto(0x61, v);
        pc::altavoz().accesos.clear();
        int64_t antes = m().ahora;
        pc::nosound();
        EXPECT_EQ(accesos(), (std::vector<acceso>{lee_61(v), escribe(0x61, v & 0xFC)})) << int(v);
        EXPECT_EQ(pc::puerto_b().valor, v & 0xFC);
        EXPECT_EQ(m().ahora - antes, 2 * pc::coste_puerto);
    }
}

// --- Channel 2's count ---

TEST_F(Altavoz, CuentaDelCanal2) {
    struct caso {
        const char* nombre;
        std::vector<std::pair<uint16_t, uint8_t>> escrituras;
        uint32_t divisor;
        size_t cuentas;  // whole counts written
    };
    const caso casos[] = {
        {"low then high", {{0x43, 0xB6}, {0x42, 0x34}, {0x42, 0x12}}, 0x1234, 1},
        {"0 is 65536", {{0x43, 0xB6}, {0x42, 0}, {0x42, 0}}, 65536, 1},
        {"a low byte alone is half a count", {{0x43, 0xB6}, {0x42, 0x34}}, 0x533, 0},
        {"low byte only", {{0x43, 0x96}, {0x42, 0x40}, {0x42, 0x41}}, 0x41, 2},
        {"high byte only", {{0x43, 0xA6}, {0x42, 0x12}}, 0x1200, 1},
        {"another channel's mode changes nothing",
         {{0x43, 0xB6}, {0x42, 0x34}, {0x43, 0x36}, {0x40, 0x99}, {0x42, 0x12}},
         0x1234,
         1},
        {"a latch command leaves the byte order",
         {{0x43, 0xB6}, {0x42, 0x34}, {0x43, 0x80}, {0x42, 0x12}},
         0x1234,
         1},
        {"a new mode starts the byte order again",
         {{0x43, 0xB6}, {0x42, 0x34}, {0x43, 0xB6}, {0x42, 0x78}, {0x42, 0x56}},
         0x5678,
         1},
    };
    for (const caso& c : casos) {
        arranca(pc::configuracion{});
        for (auto [puerto, valor] : c.escrituras) pc::escribe_puerto(puerto, valor);
        EXPECT_EQ(pc::altavoz().divisor, c.divisor) << c.nombre;
        size_t cuentas = 0;
        for (const pc::cambio_altavoz& k : pc::altavoz().cambios)
            cuentas += k.tipo == pc::cambio_altavoz::cuenta;
        EXPECT_EQ(cuentas, c.cuentas) << c.nombre;
    }
}

TEST_F(Altavoz, Puerto61SoloCuentaSusDosBits) {
    // brol1's keyboard handler acknowledges a key with 0x80 then 0x00: the speaker stays off.
    for (uint8_t v : std::initializer_list<uint8_t>{0x80, 0x00, 0x7C, 0x80})
        pc::escribe_puerto(0x61, v);
    EXPECT_TRUE(pc::altavoz().cambios.empty());
    pc::escribe_puerto(0x61, 0x81);
    pc::escribe_puerto(0x61, 0x83);
    pc::escribe_puerto(0x61, 0x03);
    ASSERT_EQ(pc::altavoz().cambios.size(), 2u);
    EXPECT_EQ(pc::altavoz().cambios[0].valor, 1u);
    EXPECT_EQ(pc::altavoz().cambios[1].valor, 3u);
}

// --- The sound ---

TEST_F(Sonido, TonoDeCadaDivisor) {
    struct caso {
        uint32_t cuenta;
        double segundos;
    };
    for (caso c : {caso{65536, 2}, caso{2711, 0.5}, caso{1193, 0.5}, caso{1194, 0.5},
                   caso{119, 0.2}, caso{90, 0.2}}) {
        arranca_con_oido();
        pc::escribe_puerto(0x61, 3);
        programa(c.cuenta);
        espera_ns(int64_t(c.segundos * 1e9));
        pc::nosound();
        std::vector<double> b = bordes(escucha());
        double esperada = double(pc::hz_timer) / c.cuenta;
        ASSERT_GE(b.size(), 10u) << c.cuenta;
        double medida = double(b.size() - 1) / 2 / ((b.back() - b.front()) / hz_muestras);
        EXPECT_NEAR(medida, esperada, esperada * 1e-4) << c.cuenta;
    }
}

TEST_F(Sonido, NivelesDeLaOndaYDelSilencio) {
    // 18.2 Hz: each half-cycle is 1310 samples at +8000 or -8000 once its edge is past.
    pc::escribe_puerto(0x61, 3);
    programa(0);
    espera_ns(200000000);
    pc::nosound();
    int64_t fin = m().ahora;
    espera_ns(100000000);
    const std::vector<int16_t>& x = escucha();
    std::vector<double> b = bordes(x);
    ASSERT_GE(b.size(), 6u);
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        int medio = x[size_t((b[i] + b[i + 1]) / 2)];
        EXPECT_EQ(std::abs(medio), amplitud) << i;
        EXPECT_EQ(medio > 0, i % 2 == 1) << "OUT starts high, so the first edge falls";
    }
    size_t silencio = size_t(muestra_de(fin)) + 20;
    EXPECT_EQ(max_nivel(x, silencio), 0) << "at rest after nosound";
    EXPECT_GT(max_nivel(x, 0, silencio), amplitud);
}

TEST_F(Sonido, SoloSuenaConLosDosBits) {
    for (uint8_t bits : std::initializer_list<uint8_t>{0, 1, 2, 3}) {
        arranca_con_oido();
        programa(1193);
        pc::escribe_puerto(0x61, uint8_t(0xF0 | bits));
        espera_ns(100000000);
        int nivel = max_nivel(escucha());
        if (bits == 3)
            EXPECT_GT(nivel, amplitud) << "1 kHz";
        else
            EXPECT_EQ(nivel, 0) << int(bits);
    }
}

TEST_F(Sonido, LoInaudibleSuenaASuNivelMedio) {
    struct caso {
        uint32_t cuenta;
        int media;  // an odd count is high one tick longer: 8000 / count
    };
    for (caso c :
         {caso{59, 136}, caso{40, 0}, caso{41, 195}, caso{18, 0}, caso{2, 0}, caso{3, 2667}}) {
        arranca_con_oido();
        pc::escribe_puerto(0x61, 3);
        programa(c.cuenta);
        int64_t inicio = m().ahora;
        espera_ns(2000000000);
        const std::vector<int16_t>& x = escucha();
        size_t desde = size_t(muestra_de(inicio)) + 40;
        ASSERT_GT(x.size(), desde + 1000);
        auto [menor, mayor] = std::minmax_element(x.begin() + int64_t(desde), x.end());
        EXPECT_GE(*menor, c.media - 1) << c.cuenta;
        EXPECT_LE(*mayor, c.media + 1) << c.cuenta;
    }
}

TEST_F(Sonido, UnaCuentaNuevaEsperaAlFinDelSemiciclo) {
    // A half-cycle of 65536 lasts 27.5 ms; 1 kHz written 5 ms into it starts when it ends.
    pc::escribe_puerto(0x61, 3);
    programa(0);
    int64_t cargada = tick_de(m().ahora) + 1;
    espera_ns(5000000);
    pc::escribe_puerto(0x42, 1193 & 0xFF);
    pc::escribe_puerto(0x42, 1193 >> 8);
    espera_ns(50000000);
    std::vector<double> b = bordes(escucha());
    ASSERT_GE(b.size(), 20u);
    int64_t borde = cargada + 32768;
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_NEAR(b[i], muestra_del_tick(borde), 0.05) << i;
        borde += i % 2 ? 597 : 596;  // 1193 is odd: high one tick longer than low
    }
}

TEST_F(Sonido, LaPuertaReiniciaLaCuenta) {
    pc::escribe_puerto(0x61, 3);
    programa(0);
    espera_ns(40000000);  // into the low half
    pc::escribe_puerto(0x61, 2);
    int64_t baja = m().ahora;
    espera_ns(10000000);
    pc::escribe_puerto(0x61, 3);
    int64_t sube = tick_de(m().ahora) + 1;
    espera_ns(40000000);
    const std::vector<int16_t>& x = escucha();
    std::vector<double> b = bordes(x);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(x[size_t(muestra_de(baja)) + 100], 0) << "a low gate silences";
    EXPECT_EQ(x[size_t(muestra_de(m().ahora)) - 100], -amplitud);
    EXPECT_NEAR(b[2], muestra_del_tick(sube + 32768), 0.05) << "counting again from the top";
}

// Edges are band-limited steps: none jumps from one sample to the next, however the divisor
// changes. A lone edge sets what one step may move; a sweep, slow or fast, moves no more.
TEST_F(Sonido, SinChasquidos) {
    pc::escribe_puerto(0x61, 3);
    programa(0);
    espera_ns(1000000000);
    pc::nosound();
    const std::vector<int16_t>& solo = escucha();
    ASSERT_GE(bordes(solo).size(), 30u);
    int escalon = max_diferencia(solo);
    EXPECT_LT(escalon, 2 * amplitud * 85 / 100) << "an edge takes more than a sample";
    EXPECT_GT(escalon, 2 * amplitud / 2) << "and not much more";

    struct caso {
        const char* nombre;
        int desde, hasta;
        int64_t ns_por_paso;
    };
    for (caso c : {caso{"slow, up", 300, 3000, 2000000}, caso{"slow, down", 3000, 300, 2000000},
                   caso{"by sound() calls alone, up", 300, 3000, 0},
                   caso{"by sound() calls alone, down", 3000, 300, 0}}) {
        arranca_con_oido();
        int paso = c.hasta > c.desde ? 1 : -1;
        for (int f = c.desde; f != c.hasta; f += paso) {
            pc::sound(unsigned(f));
            espera_ns(c.ns_por_paso);
        }
        pc::nosound();
        const std::vector<int16_t>& x = escucha();
        EXPECT_LE(max_diferencia(x), escalon * 105 / 100) << c.nombre;
        // The ripple of the band limit, where edges come close, is all that goes past a level.
        EXPECT_LE(max_nivel(x), amplitud * 130 / 100) << c.nombre;
    }
}

TEST_F(Sonido, LasMuestrasLleganAlCompasDelReloj) {
    pc::sound(440);
    pc::delay(1234);
    pc::nosound();
    pc::delay(10);
    int64_t fin = m().ahora;
    size_t antes_del_final = oido_.muestras.size();
    EXPECT_GT(antes_del_final, size_t(muestra_de(fin)) - 800) << "given at each refresh";
    EXPECT_EQ(escucha().size(), size_t(fin * 48000 / 1000000000)) << "and the rest at the end";
}

// The sound is the same whenever the machine makes its samples.
TEST_F(Sonido, NoDependeDeCuandoSeSintetiza) {
    auto barrido = [&](bool a_menudo) {
        arranca_con_oido();
        for (unsigned f = 200; f < 8000; f += 3) {
            pc::sound(f);
            if (a_menudo) pc::reparte_sonido(pc::altavoz().sintetiza(m().ahora));
            espera_ns(20000);
        }
        pc::nosound();
        pc::delay(5);
        return escucha();
    };
    std::vector<int16_t> a = barrido(false);
    std::vector<int16_t> b = barrido(true);
    EXPECT_EQ(a, b);
}

TEST_F(Altavoz, SinOyenteNoGuardaLosCambios) {
    for (int i = 0; i < 20000; ++i) pc::sound(unsigned(100 + i % 5000));
    EXPECT_LT(pc::altavoz().cambios.size(), 6000u) << "kept for one refresh at most";
}

}  // namespace
