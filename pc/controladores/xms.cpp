// The XMS driver: found through INT 2Fh, entered by a far call. Its blocks live outside
// conventional memory; it refuses what a real driver refuses, and a refused move writes nothing.
#include "pc/controladores/xms.h"

#include <cstring>

#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

constexpr uint16_t seg_driver = 0x0280;  // where the driver sits in low memory
constexpr uint16_t dir_entrada = 0x0010;
constexpr uint16_t dir_multiplex = 0x0030;

// Coded as XMS 2.0 gives them.
enum : uint8_t {
    sin_memoria = 0xA0,
    sin_handles = 0xA1,
    handle_malo = 0xA2,
    origen_malo = 0xA3,
    desplazamiento_origen_malo = 0xA4,
    destino_malo = 0xA5,
    desplazamiento_destino_malo = 0xA6,
    longitud_mala = 0xA7,
};

void falla(registros& r, uint8_t codigo) {
    r.ax = 0;
    r.pon_bl(codigo);
}

uint32_t kb_libres(const estado_xms& x) {
    uint64_t usado = 0;
    for (const auto& [handle, bloque] : x.bloques) usado += bloque.size() / 1024;
    return uint32_t(x.total_kb - usado);
}

// One side of a move: a block of a handle, or (handle 0) a real-mode address. Null when the
// side does not name memory that holds the whole length.
uint8_t* lado(estado_xms& x, uint16_t handle, uint32_t desplazamiento, uint32_t largo) {
    if (handle == 0) {
        uint32_t dir = lineal(uint16_t(desplazamiento >> 16), uint16_t(desplazamiento));
        if (uint64_t(dir) + largo > mapa::fin_real) return nullptr;
        return la_maquina().memoria.data() + dir;
    }
    auto it = x.bloques.find(handle);
    if (it == x.bloques.end() || uint64_t(desplazamiento) + largo > it->second.size())
        return nullptr;
    return it->second.data() + desplazamiento;
}

void mueve(estado_xms& x, registros& r) {
    const uint8_t* e = &la_maquina().memoria[lineal(r.ds, r.si)];
    uint32_t largo, soffset, doffset;
    uint16_t shandle, dhandle;
    std::memcpy(&largo, e, 4);
    std::memcpy(&shandle, e + 4, 2);
    std::memcpy(&soffset, e + 6, 4);
    std::memcpy(&dhandle, e + 10, 2);
    std::memcpy(&doffset, e + 12, 4);
    if (largo % 2) return falla(r, longitud_mala);
    if (shandle && !x.bloques.count(shandle)) return falla(r, origen_malo);
    if (dhandle && !x.bloques.count(dhandle)) return falla(r, destino_malo);
    uint8_t* origen = lado(x, shandle, soffset, largo);
    if (!origen) return falla(r, desplazamiento_origen_malo);
    uint8_t* destino = lado(x, dhandle, doffset, largo);
    if (!destino) return falla(r, desplazamiento_destino_malo);
    std::memmove(destino, origen, largo);
    if (dhandle == 0) vga_toca();  // conventional memory: it may be the screen
    avanza(int64_t(largo) * coste_byte_xms);
    r.ax = 1;
}

void entrada(estado_xms& x, registros& r) {
    switch (r.ah()) {
        case 0x00:  // version: XMS 2.0
            r.ax = 0x0200;
            r.bx = 0x0270;
            r.dx = 0;
            return;
        case 0x08:  // largest free block and total free, in KB
            r.ax = r.dx = uint16_t(std::min<uint32_t>(kb_libres(x), 0xFFFF));
            r.pon_bl(0);
            return;
        case 0x09: {
            if (x.bloques.size() >= x.handles) return falla(r, sin_handles);
            if (r.dx > kb_libres(x)) return falla(r, sin_memoria);
            uint16_t handle = 1;
            while (x.bloques.count(handle)) ++handle;
            x.bloques[handle].assign(size_t(r.dx) * 1024, 0);
            r.ax = 1;
            r.dx = handle;
            return;
        }
        case 0x0A:
            if (!x.bloques.erase(r.dx)) return falla(r, handle_malo);
            r.ax = 1;
            return;
        case 0x0B: return mueve(x, r);
        default: return falla(r, 0x80);  // function not implemented
    }
}

// INT 2Fh, function 43h: is a driver there, and where is its entry point.
void multiplex(const estado_xms& x, registros& r) {
    if (r.ah() != 0x43 || !x.presente) return;
    if (r.al() == 0x00) {
        r.pon_al(0x80);
    } else if (r.al() == 0x10) {
        r.es = seg_driver;
        r.bx = dir_entrada;
    }
}

}  // namespace

estado_xms::estado_xms() {
    const ajustes_maquina& c = la_maquina().conf;
    presente = c.xms;
    total_kb = c.xms_kb;
    handles = c.xms_handles;
    registra_servicio(seg_driver, dir_entrada, [this](registros& r) { entrada(*this, r); });
    pon_vector(0x2F, registra_servicio(seg_driver, dir_multiplex,
                                       [this](registros& r) { multiplex(*this, r); }));
}

estado_xms& xms() { return busca_dispositivo<estado_xms>(); }

}  // namespace pc
