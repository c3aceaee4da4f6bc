// Copies into video memory run at bus speed, so a refresh that falls in the middle of one sees
// the part already copied, as a monitor would.
#include <cstring>
#include <vector>

#include "maquina_prueba.h"

namespace {

using CopiasVideo = MaquinaPrueba;

// A host that keeps the pictures it is given.
class anfitrion_que_mira : public pc::anfitrion {
  public:
    bool recoge_eventos(std::vector<pc::tecla_host>&) override { return true; }
    bool quiere_cuadro(int64_t) const override { return true; }
    bool toma_cuadro(const pc::cuadro& c) override {
        imagenes.emplace_back(c.indices, c.indices + size_t(c.ancho) * size_t(c.alto));
        return true;
    }
    void sincroniza(int64_t) override {}
    std::vector<std::vector<uint8_t>> imagenes;
};

TEST_F(CopiasVideo, UnRefrescoEnMedioDeUnaCopiaVeLaParteCopiada) {
    anfitrion_que_mira host;
    pc::detiene_maquina();
    pc::configuracion conf;
    conf.eco = false;
    pc::arranca_maquina(conf, &host);
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    pc::escribe_puerto(0x3C8, 7);
    for (int c = 0; c < 3; ++c) pc::escribe_puerto(0x3C9, 63);

    // Start 4 ms before a refresh: at 125 ns a byte, the first 32000 bytes are in by then.
    int64_t siguiente = m().refresco;
    pc::avanza_hasta(pc::momento_refresco(siguiente) - 4000000);
    host.imagenes.clear();
    std::vector<uint8_t> fuente(64000, 7);
    int64_t inicio = m().ahora;
    pc::copia_a_memoria(0xA000, 0, fuente.data(), 64000);
    EXPECT_EQ(m().ahora - inicio, 64000 * pc::coste_byte_video);
    ASSERT_EQ(host.imagenes.size(), 1u);
    const std::vector<uint8_t>& visto = host.imagenes[0];
    EXPECT_EQ(visto[31999], 7);
    EXPECT_EQ(visto[32000], 0);
}

TEST_F(CopiasVideo, LaCopiaDaLaVueltaDentroDelSegmento) {
    std::vector<uint8_t> fuente(100);
    for (int i = 0; i < 100; ++i) fuente[size_t(i)] = uint8_t(i + 1);
    pc::copia_a_memoria(0xA000, 65500, fuente.data(), 100);
    EXPECT_EQ(m().memoria[0xA0000 + 65535], 36);
    EXPECT_EQ(m().memoria[0xA0000], 37) << "offset 65536 is offset 0 of the same segment";
    EXPECT_EQ(m().memoria[0xB0000], 0);
    std::vector<uint8_t> vuelta(100);
    pc::copia_de_memoria(vuelta.data(), 0xA000, 65500, 100);
    EXPECT_EQ(vuelta, fuente);
}

}  // namespace
