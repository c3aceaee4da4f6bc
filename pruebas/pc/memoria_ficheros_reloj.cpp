// The heap arena in conventional memory, DOS files for reading, and the run time's waits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "auxiliares_pc.h"
#include "maquina_prueba.h"

namespace {

using Monton = MaquinaPrueba;
using Esperas = MaquinaPrueba;

struct bloque {
    uint8_t* p;
    uint32_t n;
};

// Takes blocks of `n` bytes until the arena says no.
std::vector<bloque> toma_hasta_agotar(uint32_t n) {
    std::vector<bloque> bloques;
    while (bloques.size() < 100000) {
        uint8_t* p = static_cast<uint8_t*>(pc::toma_memoria(n));
        if (!p) break;
        bloques.push_back({p, n});
    }
    return bloques;
}

TEST_F(Monton, ElTamanoDeLaArenaEsElConfigurado) {
    for (uint32_t kb : {64u, 200u, 560u}) {
        pc::configuracion conf;
        conf.convencional_kb = kb;
        arranca(conf);
        EXPECT_EQ(pc::toma_memoria(kb * 1024), nullptr) << "no room for the block's header";
        void* casi = pc::toma_memoria(kb * 1024 - 1024);
        EXPECT_NE(casi, nullptr) << kb << " KB";
        EXPECT_EQ(pc::toma_memoria(2048), nullptr);
        pc::libera_memoria(casi);

        // All but the header's paragraph, whole or in part: then not one byte more fits.
        for (uint32_t n : {kb * 1024 - 16, kb * 1024 - 31}) {
            auto* lleno = static_cast<uint8_t*>(pc::toma_memoria(n));
            ASSERT_NE(lleno, nullptr) << kb << " KB";
            EXPECT_LE(lleno + n, m().memoria.data() + 0xA0000) << "it ends by A000:0000";
            EXPECT_EQ(pc::toma_memoria(1), nullptr) << n << " bytes in " << kb << " KB";
            pc::libera_memoria(lleno);
        }

        // Small blocks fill it to within their headers' paragraphs.
        auto bloques = toma_hasta_agotar(1024);
        double usado = double(bloques.size()) * 1024;
        EXPECT_LE(usado, kb * 1024.0);
        EXPECT_GE(usado, kb * 1024.0 * 0.95) << kb << " KB";
        // Every block lies below video memory, within the last `kb` KB of it.
        for (const bloque& b : bloques) {
            uint32_t dir = uint32_t(b.p - m().memoria.data());
            EXPECT_GE(dir, 0xA0000 - kb * 1024);
            EXPECT_LE(dir + b.n, 0xA0000u);
        }
    }
}

TEST_F(Monton, LiberarHaceSitioYLosBloquesNoSeSolapan) {
    pc::configuracion conf;
    conf.convencional_kb = 64;
    arranca(conf);
    // Mixed sizes, each filled with its own number.
    std::vector<bloque> bloques;
    for (uint32_t i = 0; i < 200; ++i) {
        uint32_t n = 1 + (i * 37) % 700;
        auto* p = static_cast<uint8_t*>(pc::toma_memoria(n));
        if (!p) break;
        std::fill(p, p + n, uint8_t(i));
        bloques.push_back({p, n});
    }
    ASSERT_GT(bloques.size(), 100u);
    EXPECT_EQ(pc::toma_memoria(8000), nullptr);

    // Free every other one, then the gaps take new blocks of the same sizes.
    for (size_t i = 0; i < bloques.size(); i += 2) pc::libera_memoria(bloques[i].p);
    EXPECT_EQ(pc::toma_memoria(8000), nullptr) << "the free space is in pieces";
    for (size_t i = 0; i < bloques.size(); i += 2) {
        auto* p = static_cast<uint8_t*>(pc::toma_memoria(bloques[i].n));
        ASSERT_NE(p, nullptr) << "the freed block " << i << " makes room again";
        std::fill(p, p + bloques[i].n, uint8_t(i));
        bloques[i].p = p;
    }
    for (size_t i = 0; i < bloques.size(); ++i) {
        const bloque& b = bloques[i];
        EXPECT_EQ(std::count(b.p, b.p + b.n, uint8_t(i)), b.n)
            << "block " << i << " was overwritten";
    }
    std::sort(bloques.begin(), bloques.end(), [](auto& a, auto& b) { return a.p < b.p; });
    for (size_t i = 1; i < bloques.size(); ++i)
        EXPECT_LE(bloques[i - 1].p + bloques[i - 1].n, bloques[i].p);

    // All freed, one block as big as before fits again.
    for (const bloque& b : bloques) pc::libera_memoria(b.p);
    EXPECT_NE(pc::toma_memoria(60 * 1024), nullptr);
}

TEST_F(Monton, LaDireccionLejanaVuelveAlMismoPuntero) {
    for (uint32_t n : {1u, 15u, 16u, 17u, 4000u, 65535u}) {
        auto* p = static_cast<uint8_t*>(pc::toma_memoria(n));
        ASSERT_NE(p, nullptr);
        uint32_t lejana = pc::direccion_lejana(p);
        uint16_t seg = uint16_t(lejana >> 16), off = uint16_t(lejana & 0xFFFF);
        EXPECT_EQ(pc::puntero(seg, off), p) << n << " bytes";
        EXPECT_EQ(pc::direccion_lejana(p + 5), pc::direccion_lejana(pc::puntero(seg, off + 5)));
        // The machine's memory functions see what the pointer wrote.
        p[n - 1] = 0x5A;
        EXPECT_EQ(pc::lee_memoria(seg, uint16_t(off + n - 1)), 0x5A);
    }
}

class FicherosEnDirectorio : public MaquinaPrueba {
  protected:
    void SetUp() override {
        MaquinaPrueba::SetUp();
        contenido.resize(10000);
        for (size_t i = 0; i < contenido.size(); ++i) contenido[i] = char((i * 7 + i / 256) & 0xFF);
        dir.escribe("PRES1.PCX", contenido);
        dir.escribe("DATOS/Nivel.Dat", "abc");
        dentro = std::make_unique<aux_pc::en_directorio>(dir.ruta());
    }
    void TearDown() override {
        MaquinaPrueba::TearDown();
        dentro.reset();
    }
    aux_pc::directorio_temporal dir;
    std::unique_ptr<aux_pc::en_directorio> dentro;
    std::string contenido;
};

std::string lee_hasta_el_final(pc::fichero* f) {
    std::string leido;
    for (int c; (c = pc::lee_caracter(f)) != -1 && leido.size() < 100000;) leido += char(c);
    return leido;
}

TEST_F(FicherosEnDirectorio, AbreSinDistinguirMayusculas) {
    for (const char* nombre : {"PRES1.PCX", "pres1.pcx", "Pres1.Pcx"}) {
        pc::fichero* f = pc::abre_fichero(nombre);
        ASSERT_NE(f, nullptr) << nombre;
        EXPECT_EQ(lee_hasta_el_final(f), contenido) << "a file bigger than the stream buffer";
        EXPECT_EQ(pc::lee_caracter(f), -1) << "the end stays the end";
        EXPECT_EQ(pc::cierra_fichero(f), 0);
    }
    pc::fichero* f = pc::abre_fichero("DATOS/nivel.dat");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lee_hasta_el_final(f), "abc");
    pc::cierra_fichero(f);
    for (const char* falta : {"pres2.pcx", "", "NADA/pres1.pcx", "pres1.pc"})
        EXPECT_EQ(pc::abre_fichero(falta), nullptr) << "'" << falta << "'";
}

// A FIFO, a directory and a device named as data files are missing files, in any case of
// their names, and the case fallback passes them by for a regular file; links to one are
// followed.
TEST_F(FicherosEnDirectorio, SoloLosFicherosRegularesSonDatos) {
    ASSERT_EQ(mkfifo("TUBO.DAT", 0600), 0);
    ASSERT_EQ(mkfifo("pres1.PCX", 0600), 0);
    ASSERT_EQ(symlink("/dev/null", "NULO.DAT"), 0);
    ASSERT_EQ(symlink("PRES1.PCX", "enlace.pcx"), 0);
    // A writer for any open that waits for one: such an open would then end and succeed.
    std::atomic<bool> hecho{false};
    std::thread escritor([&] {
        while (!hecho) {
            for (const char* fifo : {"TUBO.DAT", "pres1.PCX"})
                if (int fd = open(fifo, O_WRONLY | O_NONBLOCK); fd >= 0) close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    for (const char* nombre : {"TUBO.DAT", "tubo.dat", "DATOS", "datos", "NULO.DAT", "nulo.dat"})
        EXPECT_EQ(pc::abre_fichero(nombre), nullptr) << nombre;
    for (const char* nombre : {"pres1.PCX", "Enlace.PCX", "enlace.pcx"}) {
        pc::fichero* f = pc::abre_fichero(nombre);
        ASSERT_NE(f, nullptr) << nombre;
        EXPECT_EQ(lee_hasta_el_final(f), contenido) << nombre;
        pc::cierra_fichero(f);
    }
    hecho = true;
    escritor.join();
}

TEST_F(FicherosEnDirectorio, SituaYLee) {
    pc::fichero* f = pc::abre_fichero("pres1.pcx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::lee_caracter(f), uint8_t(contenido[0]));
    for (long pos : {5000L, 4095L, 4096L, 9999L, 0L, 128L}) {
        EXPECT_EQ(pc::situa_fichero(f, pos), 0);
        std::string leido;
        for (int i = 0; i < 3; ++i) {
            int c = pc::lee_caracter(f);
            if (c >= 0) leido += char(c);
        }
        EXPECT_EQ(leido, contenido.substr(size_t(pos), 3)) << "at " << pos;
    }
    EXPECT_EQ(pc::situa_fichero(f, 10000), 0);
    EXPECT_EQ(pc::lee_caracter(f), -1);
    EXPECT_EQ(pc::cierra_fichero(f), 0);
}

TEST_F(Esperas, DelayCuentaTicsDelTemporizador) {
    // 1193 counts of the 1.193182 MHz timer to the millisecond.
    for (unsigned ms : {1u, 10u, 55u, 1000u, 3600u}) {
        int64_t antes = m().ahora;
        pc::delay(ms);
        double esperado = ms * 1193.0 / 1193182.0 * 1e9;
        EXPECT_NEAR(double(m().ahora - antes), esperado, 1.0) << ms << " ms";
    }
    for (unsigned s : {1u, 7u}) {
        int64_t antes = m().ahora;
        EXPECT_EQ(pc::sleep(s), 0u);
        EXPECT_EQ(m().ahora - antes, int64_t(s) * 1000000000) << s << " s";
    }
    // Refreshes kept up with the clock: 70 a second.
    EXPECT_NEAR(double(m().refresco), double(m().ahora) / 1e9 * 70.086, 1.5);
}

}  // namespace
