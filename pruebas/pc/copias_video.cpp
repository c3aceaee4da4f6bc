// Copies into video memory run at bus speed, so a refresh that falls in the middle of one sees
// the part already copied, as a monitor would; a run of byte writes is the loop of single ones
// it stands for, in what it leaves and in what each refresh and interrupt sees on the way.
#include <cstring>
#include <string>
#include <vector>

#include "maquina_prueba.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/teclado.h"
#include "pc/hardware/vga.h"

namespace {

using CopiasVideo = MaquinaPrueba;

// A host that keeps the pictures it is given.
class anfitrion_que_mira : public pc::anfitrion {
  public:
    bool recoge_eventos(std::vector<pc::tecla_anfitrion>&) override { return true; }
    bool quiere_cuadro(int64_t) const override { return true; }
    bool toma_cuadro(const pc::cuadro& c) override {
        imagenes.emplace_back(c.indices, c.indices + size_t(c.ancho) * size_t(c.alto));
        return true;
    }
    void sincroniza(int64_t) override {}
    std::vector<std::vector<uint8_t>> imagenes;
};

TEST_F(CopiasVideo, UnRefrescoEnMedioDeUnaCopiaVeLaParteCopiada) {
    anfitrion_que_mira el_anfitrion;
    pc::detiene_maquina();
    pc::configuracion conf;
    conf.eco = false;
    pc::arranca_maquina(conf, &el_anfitrion);
    pc::registros r;
    r.ax = 0x0013;
    pc::interrupcion(0x10, r);
    pc::escribe_puerto(0x3C8, 7);
    for (int c = 0; c < 3; ++c) pc::escribe_puerto(0x3C9, 63);

    // Start 4 ms before a refresh: at 125 ns a byte, the first 32000 bytes are in by then.
    int64_t siguiente = m().refresco;
    pc::avanza_hasta(pc::momento_refresco(siguiente) - 4000000);
    el_anfitrion.imagenes.clear();
    std::vector<uint8_t> fuente(64000, 7);
    int64_t inicio = m().ahora;
    pc::copia_a_memoria(0xA000, 0, fuente.data(), 64000);
    EXPECT_EQ(m().ahora - inicio, 64000 * pc::coste_byte_video);
    ASSERT_EQ(el_anfitrion.imagenes.size(), 1u);
    const std::vector<uint8_t>& visto = el_anfitrion.imagenes[0];
    EXPECT_EQ(visto[31999], 7);
    EXPECT_EQ(visto[32000], 0);
}

// --- Runs of byte writes ---

// What a run of writes shows the rest of the machine: the address space and the clock after
// it, and the video window at each refresh and at each keyboard interrupt on the way.
struct observado {
    std::vector<uint8_t> memoria;
    int64_t ahora = 0;
    uint64_t llamadas = 0;
    std::vector<std::vector<uint8_t>> en_refrescos, en_interrupciones;
    std::vector<int64_t> momentos;
    bool operator==(const observado&) const = default;
};

observado* mirando = nullptr;

std::vector<uint8_t> ventana_de_video() {
    const uint8_t* v = &pc::la_maquina().memoria[pc::mapa::video];
    return std::vector<uint8_t>(v, v + 0x20000);
}

class anfitrion_que_copia : public pc::anfitrion {
  public:
    bool recoge_eventos(std::vector<pc::tecla_anfitrion>&) override { return true; }
    void sincroniza(int64_t momento) override {
        mirando->en_refrescos.push_back(ventana_de_video());
        mirando->momentos.push_back(momento);
    }
};

void rutina_que_mira() {
    pc::lee_puerto(0x60);
    mirando->en_interrupciones.push_back(ventana_de_video());
    mirando->momentos.push_back(pc::la_maquina().ahora);
    pc::escribe_puerto(0x20, 0x20);
}

struct caso_escritura {
    const char* que;
    uint16_t segmento, desplazamiento;
    uint32_t n;
    int64_t antes_del_refresco;  // ns from the start to the next refresh
    enum { con_interrupciones, tecla_esperando, irq_enmascarada, sin_interrupciones } estado;
};

// Writes the case's bytes, one call each or as one run, on a fresh machine whose keyboard
// interrupts a few times on the way; `no_nulos` leaves the bytes that are 0 unwritten.
observado escribe_caso(const caso_escritura& c, bool seguidos, bool no_nulos) {
    observado o;
    mirando = &o;
    anfitrion_que_copia el_anfitrion;
    pc::detiene_maquina();
    pc::configuracion conf;
    conf.eco = false;
    std::string guion, error;
    for (int r = 2; r < 12; ++r)
        guion += std::to_string(r) + (r % 2 == 0 ? " a down\n" : " a up\n");
    EXPECT_TRUE(pc::lee_guion(guion, "guion", conf.guion, error)) << error;
    pc::arranca_maquina(conf, &el_anfitrion);
    pc::entrada_guion teclas(conf.guion);
    pc::registra_fuente(&teclas);
    uint32_t rutina = pc::registra_rutina(rutina_que_mira);
    pc::escribe_palabra(0, 0x24, uint16_t(rutina));
    pc::escribe_palabra(0, 0x26, uint16_t(rutina >> 16));
    pc::avanza_hasta(pc::momento_refresco(2) - c.antes_del_refresco);
    if (c.estado == caso_escritura::irq_enmascarada) pc::escribe_puerto(0x21, 0x02);
    if (c.estado == caso_escritura::sin_interrupciones) pc::desactiva_interrupciones();
    if (c.estado == caso_escritura::tecla_esperando) pc::teclado().recibe(0x10, false, true);
    std::vector<uint8_t> bytes(c.n);
    for (uint32_t i = 0; i < c.n; ++i) bytes[i] = uint8_t(i % 7 ? 1 + i % 251 : 0);
    if (!seguidos) {
        for (uint32_t i = 0; i < c.n; ++i)
            if (bytes[i] || !no_nulos)
                pc::escribe_memoria(c.segmento, uint16_t(c.desplazamiento + i), bytes[i]);
    } else if (no_nulos) {
        pc::escribe_bytes_no_nulos(c.segmento, c.desplazamiento, bytes.data(), c.n);
    } else {
        pc::escribe_bytes(c.segmento, c.desplazamiento, bytes.data(), c.n);
    }
    o.memoria = pc::la_maquina().memoria;
    o.ahora = pc::la_maquina().ahora;
    o.llamadas = pc::la_maquina().llamadas;
    mirando = nullptr;
    return o;
}

TEST_F(CopiasVideo, UnaTiradaDeEscriturasEsComoUnaEscrituraTrasOtra) {
    constexpr int64_t ms = 1000000;
    const caso_escritura casos[] = {
        {"the whole screen across refreshes and keys", 0xA000, 0, 64000, 3 * ms,
         caso_escritura::con_interrupciones},
        {"a refresh due at once", 0xA000, 100, 3000, 1, caso_escritura::con_interrupciones},
        {"the offset wraps in the segment", 0xA000, 65000, 2000, 100000,
         caso_escritura::con_interrupciones},
        {"from below into the video window", 0x9FF0, 0, 0x200, 20000,
         caso_escritura::con_interrupciones},
        {"out of the video window at the top", 0xBFF0, 0, 0x200, 20000,
         caso_escritura::con_interrupciones},
        {"the address wraps at 1 MB", 0xFFFF, 8, 0x18, 1000, caso_escritura::con_interrupciones},
        {"a key waits for the first write", 0xA000, 0, 3000, 3 * ms,
         caso_escritura::tecla_esperando},
        {"a masked key waits", 0xA000, 0, 64000, 3 * ms, caso_escritura::irq_enmascarada},
        {"interrupts off", 0xA000, 0, 64000, 3 * ms, caso_escritura::sin_interrupciones},
    };
    for (const caso_escritura& c : casos) {
        for (bool no_nulos : {false, true}) {
            SCOPED_TRACE(std::string(c.que) + (no_nulos ? ", zeros left out" : ""));
            observado uno_a_uno = escribe_caso(c, false, no_nulos);
            observado seguidos = escribe_caso(c, true, no_nulos);
            EXPECT_EQ(seguidos.ahora, uno_a_uno.ahora);
            EXPECT_EQ(seguidos.llamadas, uno_a_uno.llamadas);
            EXPECT_EQ(seguidos.momentos, uno_a_uno.momentos);
            EXPECT_TRUE(seguidos.en_refrescos == uno_a_uno.en_refrescos);
            EXPECT_TRUE(seguidos.en_interrupciones == uno_a_uno.en_interrupciones);
            EXPECT_TRUE(seguidos.memoria == uno_a_uno.memoria);
            if (c.n == 64000 && c.estado == caso_escritura::con_interrupciones) {
                EXPECT_GE(uno_a_uno.en_refrescos.size(), 1u) << "a refresh came on the way";
                EXPECT_GE(uno_a_uno.en_interrupciones.size(), 1u) << "and a key";
            }
        }
    }
}

TEST_F(CopiasVideo, LaCopiaDaLaVueltaDentroDelSegmento) {
    std::vector<uint8_t> fuente(100);
    for (int i = 0; i < 100; ++i) fuente[size_t(i)] = uint8_t(i + 1);
    pc::copia_a_memoria(0xA000, 65500, fuente.data(), 100);
    EXPECT_EQ(m().memoria[pc::mapa::video + 65535], 36);
    EXPECT_EQ(m().memoria[pc::mapa::video], 37) << "offset 65536 is offset 0 of the same segment";
    EXPECT_EQ(m().memoria[0xB0000], 0);
    std::vector<uint8_t> vuelta(100);
    pc::copia_de_memoria(vuelta.data(), 0xA000, 65500, 100);
    EXPECT_EQ(vuelta, fuente);
}

}  // namespace
