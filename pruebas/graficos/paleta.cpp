// The palette operations against the DAC, step by step, in both builds of the library.
#include <cstring>
#include <functional>
#include <vector>

#ifdef GRAFICOS_BROL1
#include "brol1/teclado.h"
#endif
#include "graficos/graficos.h"
#include "maquina_prueba.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/vga.h"

namespace {

// Records the DAC at every refresh, through a host that sees each picture.
class anfitrion_que_cuenta : public pc::anfitrion {
  public:
    bool recoge_eventos(std::vector<pc::tecla_anfitrion>&) override { return true; }
    void sincroniza(int64_t) override {
        std::vector<uint8_t> dac(768);
        std::memcpy(dac.data(), pc::vga().dac, 768);
        por_refresco.push_back(dac);
    }
    std::vector<std::vector<uint8_t>> por_refresco;  // the DAC as each refresh ended
};

class Paleta : public MaquinaPrueba {
  protected:
    anfitrion_que_cuenta el_anfitrion;

    void SetUp() override {
        pc::configuracion conf;
        conf.eco = false;
        pc::arranca_maquina(conf, &el_anfitrion);
        modgraf(19);
    }
    std::vector<uint8_t> dac() const {
        std::vector<uint8_t> d(768);
        std::memcpy(d.data(), pc::vga().dac, 768);
        return d;
    }
    void pon_dac(const std::vector<uint8_t>& d) { std::memcpy(pc::vga().dac, d.data(), 768); }
    std::vector<uint8_t> antigua() const { return {paleta_antigua, paleta_antigua + 768}; }
    static std::vector<uint8_t> colores(int semilla) {
        std::vector<uint8_t> d(768);
        for (int i = 0; i < 768; ++i) d[size_t(i)] = uint8_t((i * 37 + semilla * 11) % 64);
        return d;
    }
    // The distinct palettes seen at the refreshes that `f` spans, and how many refreshes.
    std::vector<std::vector<uint8_t>> pasos(const std::function<void()>& f) {
        size_t desde = el_anfitrion.por_refresco.size();
        f();
        std::vector<std::vector<uint8_t>> vistos;
        for (size_t i = desde; i < el_anfitrion.por_refresco.size(); ++i)
            if (vistos.empty() || vistos.back() != el_anfitrion.por_refresco[i])
                vistos.push_back(el_anfitrion.por_refresco[i]);
        return vistos;
    }
};

TEST_F(Paleta, RemapeaYSacaColorPorLosPuertos) {
    remapea_color(200, 10, 64, 63);
    EXPECT_EQ(pc::vga().dac[200][0], 10);
    EXPECT_EQ(pc::vga().dac[200][1], 0) << "64 keeps only its low 6 bits";
    EXPECT_EQ(pc::vga().dac[200][2], 63);
    uint8_t r, g, b;
    saca_color(200, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 0, 63}));
}

TEST_F(Paleta, FundidoYFundidoEntradaDevuelvenLosColores) {
    std::vector<uint8_t> antes = colores(1);
    pon_dac(antes);
    auto bajada = pasos([] { fundido(); });
    EXPECT_EQ(dac(), std::vector<uint8_t>(768, 0));
    EXPECT_EQ(antigua(), antes) << "fundido saves what was showing";
    auto subida = pasos([] {
#ifdef GRAFICOS_BROL1
        fundido_entrada();
#else
        restaura_paleta();
#endif
    });
    EXPECT_EQ(dac(), antes);
#ifdef GRAFICOS_BROL1
    // One step a refresh: 63 changes to black, then 63 back up (the 64th step changes nothing).
    ASSERT_GE(bajada.size(), 63u);
    for (size_t i = 1; i < bajada.size(); ++i)
        for (size_t k = 0; k < 768; ++k)
            ASSERT_EQ(bajada[i][k], std::max(0, int(bajada[i - 1][k]) - 1)) << i << " " << k;
    EXPECT_GE(subida.size(), 63u);
#endif
}

#ifdef GRAFICOS_BROL1
TEST_F(Paleta, CadaPasoDeUnFundidoCaeEnUnRefresco) {
    pon_dac(std::vector<uint8_t>(768, 63));
    espera_retrazo();
    int64_t inicio = m().refresco;
    size_t desde = el_anfitrion.por_refresco.size();
    fundido();
    EXPECT_EQ(m().refresco - inicio, 64) << "64 steps, one a retrace";
    // Each refresh shows one more step: 62, 61, ... 0.
    for (int paso = 1; paso < 64; ++paso)
        ASSERT_EQ(el_anfitrion.por_refresco[desde + size_t(paso)][0], 63 - paso) << paso;
}

TEST_F(Paleta, FundidoEntradaNoBajaLoQueEstaPorEncima) {
    std::vector<uint8_t> objetivo = colores(2);
    std::memcpy(paleta_antigua, objetivo.data(), 768);
    std::vector<uint8_t> inicio(768, 0);
    inicio[0] = 63, inicio[1] = 40;  // brighter than their targets
    objetivo[0] = 5, objetivo[1] = 40;
    std::memcpy(paleta_antigua, objetivo.data(), 768);
    pon_dac(inicio);
    fundido_entrada();
    std::vector<uint8_t> fin = dac();
    EXPECT_EQ(fin[0], 63);
    EXPECT_EQ(fin[1], 40);
    for (size_t i = 2; i < 768; ++i) ASSERT_EQ(fin[i], objetivo[i]) << i;
    EXPECT_EQ(antigua(), objetivo) << "fundido_entrada does not write the saved palette";
}

TEST_F(Paleta, PonPaletaCargaTodoEnUnRetrazo) {
    std::vector<uint8_t> p = colores(3);
    std::memcpy(paleta_antigua, p.data(), 768);
    pon_paleta();
    EXPECT_EQ(dac(), p);
    EXPECT_TRUE(pc::vga_estado_entrada(m().ahora) & 8);
}

TEST_F(Paleta, UnFundidoSinMemoriaParaEnTextoConElTecladoDeVuelta) {
    uint32_t bios = uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24);
    std::vector<uint8_t> antes = colores(4);
    pon_dac(antes);
    agota_memoria();
    for (auto* f : {&fundido, &fundido_entrada, &efecto1, &pon_paleta}) {
        pc::dos().salida.clear();
        modgraf(19);
        pon_dac(antes);
        instala_teclado();
        EXPECT_EQ(1, estado_al_terminar(f));
        EXPECT_EQ(pc::vga().modo, 3);
        EXPECT_EQ(uint32_t(pc::lee_palabra(0, 0x26)) << 16 | pc::lee_palabra(0, 0x24), bios);
        EXPECT_EQ(pc::dos().salida, "No hay memoria para hacer el fundido.");
    }
}
#endif

TEST_F(Paleta, Efecto1DestellaYBajaALaPaleta) {
    std::vector<uint8_t> objetivo = colores(5);
#ifdef GRAFICOS_BROL1
    std::memcpy(paleta_antigua, objetivo.data(), 768);  // brol1 aims at the saved palette
#else
    pon_dac(objetivo);  // brol2 aims at the colours that were showing
#endif
    size_t desde = el_anfitrion.por_refresco.size();
    efecto1();
    EXPECT_EQ(dac(), objetivo);
#ifdef GRAFICOS_BROL1
    EXPECT_EQ(el_anfitrion.por_refresco.at(desde), std::vector<uint8_t>(768, 63)) << "white first";
    // With an all-zero table it flashes white and ends black.
    std::memset(paleta_antigua, 0, 768);
    efecto1();
    EXPECT_EQ(dac(), std::vector<uint8_t>(768, 0));
#else
    (void)desde;
    EXPECT_EQ(antigua(), objetivo);
#endif
}

TEST_F(Paleta, FundidoDeUnaPaletaNegraLaDejaNegra) {
    pon_dac(std::vector<uint8_t>(768, 0));
    std::memset(paleta_antigua, 9, 768);
    fundido();
    EXPECT_EQ(dac(), std::vector<uint8_t>(768, 0));
    EXPECT_EQ(antigua(), std::vector<uint8_t>(768, 0));
}

TEST_F(Paleta, GrisTieneDosEstados) {
    std::vector<uint8_t> antes = colores(6);
    pon_dac(antes);
    gris(1);  // not grey yet: nothing
    EXPECT_EQ(dac(), antes);
    EXPECT_EQ(activado, 0);
    gris(0);
    EXPECT_EQ(activado, 0xFF);
    EXPECT_EQ(antigua(), antes);
    std::vector<uint8_t> grises = dac();
    for (int c = 0; c < 256; ++c) {
        const uint8_t* p = &antes[size_t(3 * c)];
        uint8_t g = uint8_t((77 * p[0] + 151 * p[1] + 28 * p[2] + 128) >> 8);
        ASSERT_EQ((std::vector<int>{grises[size_t(3 * c)], grises[size_t(3 * c + 1)],
                                    grises[size_t(3 * c + 2)]}),
                  (std::vector<int>{g, g, g}));
    }
    gris(0);  // already grey: nothing
    gris(2);
    EXPECT_EQ(dac(), grises);
    EXPECT_EQ(antigua(), antes);
    gris(1);
    EXPECT_EQ(dac(), antes);
    EXPECT_EQ(activado, 0);
}

TEST_F(Paleta, RestauraPaletaTrasUnFundido) {
    std::vector<uint8_t> antes = colores(7);
    pon_dac(antes);
    fundido();
    int64_t inicio = m().refresco;
    restaura_paleta();
    EXPECT_EQ(dac(), antes);
#ifdef GRAFICOS_BROL1
    EXPECT_GE(m().refresco - inicio, 256) << "one register a retrace";
#else
    EXPECT_LE(m().refresco - inicio, 1) << "brol2's copy does not wait";
#endif
}

}  // namespace
