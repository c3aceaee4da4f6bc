// The machine as a whole: building it, code addresses, and interrupts.
#include "pc/nucleo/maquina.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pc {

namespace {

std::unique_ptr<maquina> actual;

// Where the machine's own code lives; the values are those of a usual PC BIOS.
constexpr uint16_t seg_bios = 0xF000;
constexpr uint16_t dir_iret = 0xFF53;

void nada(registros&) {}

struct dato_estatico {
    void** puntero;
    uint32_t tamano;
};

// Both lists are filled by static initialisers, in any order.
std::vector<dato_estatico>& estaticos() {
    static std::vector<dato_estatico> lista;
    return lista;
}

std::vector<std::pair<void*, uint32_t>>& reinicios() {
    static std::vector<std::pair<void*, uint32_t>> lista;
    return lista;
}

// The data segment: the static data first, each on a paragraph, then the near heap up to the
// last 4 KB, which the stack would have.
void coloca_estaticos(maquina& m) {
    uint32_t base = uint32_t(segmento_datos) << 4, pos = base;
    for (const dato_estatico& d : estaticos()) {
        *d.puntero = m.memoria.data() + pos;
        pos += (d.tamano + 15) / 16 * 16;
    }
    m.cercano.inicio = pos;
    m.cercano.fin = base + 0xF000;
    for (auto [dato, tamano] : reinicios()) std::memset(dato, 0, tamano);
}

void prepara_datos_bios() {
    pon_palabra_bda(bda::equipo, 0x0021);  // a floppy drive, 80 x 25 colour display
    pon_palabra_bda(bda::memoria_kb, 640);
}

}  // namespace

maquina& la_maquina() {
    if (!actual) throw std::logic_error("no machine is running");
    return *actual;
}

bool hay_maquina() { return actual != nullptr; }

void registra_estatico(void* puntero, uint32_t tamano) {
    estaticos().push_back({static_cast<void**>(puntero), tamano});
}

void registra_reinicio(void* dato, uint32_t tamano) { reinicios().push_back({dato, tamano}); }

uint16_t segmento_de_datos() { return segmento_datos; }

uint16_t desplazamiento_cercano(const void* p) {
    return uint16_t(static_cast<const uint8_t*>(p) - actual->memoria.data() -
                    (ptrdiff_t(segmento_datos) << 4));
}

uint8_t* memoria_lineal(uint32_t direccion) { return &actual->memoria[direccion]; }

uint8_t* datos_bios() { return &actual->memoria[mapa::datos_bios]; }

size_t numera_clase_dispositivo() {
    static size_t clases = 0;
    return clases++;
}

void guarda_dispositivo(std::unique_ptr<dispositivo> d, size_t clase) {
    maquina& m = *actual;
    if (m.por_clase.size() <= clase) m.por_clase.resize(clase + 1, nullptr);
    m.por_clase[clase] = d.get();
    m.dispositivos.push_back(std::move(d));
}

dispositivo& busca_clase(size_t clase) {
    maquina& m = la_maquina();
    if (clase >= m.por_clase.size() || !m.por_clase[clase])
        throw std::logic_error("the machine has no such device");
    return *m.por_clase[clase];
}

void pon_vector(uint8_t numero, uint32_t direccion) {
    for (int i = 0; i < 4; ++i)
        actual->memoria[size_t(4 * numero + i)] = uint8_t(direccion >> (8 * i));
}

uint32_t registra_servicio(uint16_t segmento, uint16_t desplazamiento, servicio s) {
    uint32_t dir = (uint32_t(segmento) << 16) | desplazamiento;
    actual->rutinas[dir].con_registros = std::move(s);
    return dir;
}

void prepara_maquina(const ajustes_maquina& conf, anfitrion* el_anfitrion) {
    actual = std::make_unique<maquina>();
    maquina& m = *actual;
    m.conf = conf;
    m.el_anfitrion = el_anfitrion;
    m.memoria.assign(mapa::fin_a20, 0);  // the A20 line is on, as under an XMS driver
    m.lejano.fin = mapa::video;
    m.lejano.inicio = std::max(inicio_lejano_minimo, m.lejano.fin - conf.convencional_kb * 1024);
    coloca_estaticos(m);

    // Every vector starts at an IRET; the BIOS and the drivers fill in their own.
    uint32_t iret = registra_servicio(seg_bios, dir_iret, nada);
    for (int i = 0; i < 256; ++i) pon_vector(uint8_t(i), iret);
    prepara_datos_bios();
}

void detiene_maquina() { actual.reset(); }

void entra() {
    maquina& m = *actual;
    ++m.llamadas;
    if (m.interrupciones && m.pic->pedida()) atiende_interrupciones();
}

namespace {

rutina& busca_rutina(uint32_t dir) {
    auto it = actual->rutinas.find(dir);
    if (it == actual->rutinas.end()) {
        char texto[80];
        snprintf(texto, sizeof texto, "the machine jumped to %04X:%04X, where there is no code",
                 unsigned(dir >> 16), unsigned(dir & 0xFFFF));
        throw std::runtime_error(texto);
    }
    return it->second;
}

uint32_t lee_vector(int n) {
    const uint8_t* v = &actual->memoria[size_t(4 * n)];
    uint16_t off = uint16_t(v[0] | (v[1] << 8));
    uint16_t seg = uint16_t(v[2] | (v[3] << 8));
    return (uint32_t(seg) << 16) | off;
}

}  // namespace

// An interrupt line was raised: the processor takes it between two instructions, with its
// flag cleared until the routine returns, so handlers never nest.
void atiende_interrupciones() {
    maquina& m = *actual;
    while (m.interrupciones) {
        int vector = m.pic->reconoce();
        if (vector < 0) return;
        rutina& r = busca_rutina(lee_vector(vector));
        m.interrupciones = false;
        try {
            if (r.simple) {
                r.simple();
            } else {
                registros regs;
                r.con_registros(regs);
            }
        } catch (...) {
            m.interrupciones = true;
            throw;
        }
        m.interrupciones = true;  // IRET brings the flag back
    }
}

void interrupcion(uint8_t numero, registros& r) {
    entra();
    avanza(coste_llamada_dos);
    rutina& ru = busca_rutina(lee_vector(numero));
    if (ru.simple) {
        ru.simple();
    } else {
        ru.con_registros(r);
    }
}

void llama_lejos(uint32_t direccion, registros& r) {
    entra();
    rutina& ru = busca_rutina(direccion);
    if (ru.simple) {
        ru.simple();
    } else {
        ru.con_registros(r);
    }
}

void desactiva_interrupciones() {
    entra();
    actual->interrupciones = false;
}

void activa_interrupciones() {
    actual->interrupciones = true;
    entra();
}

uint32_t registra_rutina(void (*r)()) {
    maquina& m = *actual;
    for (auto& [dir, ru] : m.rutinas)
        if (ru.simple == r) return dir;
    uint32_t dir = (uint32_t(segmento_codigo) << 16) | m.proxima_rutina;
    m.proxima_rutina += 0x10;
    m.rutinas[dir].simple = r;
    return dir;
}

}  // namespace pc
