// Extended memory through an XMS driver: found with INT 2Fh, then reached by far calls to its
// entry point with the function number in AH.
#include "graficos/graficos.h"
#include "graficos/interno.h"

estructura_mover_xms* mover_xms;
uint32_t dir_xms;

namespace {

const bool colocados = (pc::registra_estatico(&mover_xms, sizeof *mover_xms),
                        pc::registra_reinicio(&dir_xms, sizeof dir_xms), true);

pc::registros llama_driver(uint8_t funcion, uint16_t dx = 0) {
    pc::registros r;
    r.pon_ah(funcion);
    r.dx = dx;
    r.ds = pc::segmento_de_datos();
    r.si = pc::desplazamiento_cercano(mover_xms);
    pc::llama_lejos(dir_xms, r);
    return r;
}

// The driver's address of conventional memory: brol1 hands its far pointers over as they are;
// brol2's pointers are offsets in its one data segment.
uint32_t direccion_convencional(uint8_t* ptr) {
#ifdef GRAFICOS_BROL1
    return pc::direccion_lejana(ptr);
#else
    return uint32_t(pc::segmento_de_datos()) << 16 | pc::desplazamiento_cercano(ptr);
#endif
}

}  // namespace

uint32_t test_xms() {
    pc::registros r;
    r.ax = 0x4300;
    pc::interrupcion(0x2F, r);
    if (r.al() != 0x80) return 0;
    r.ax = 0x4310;
    pc::interrupcion(0x2F, r);
    dir_xms = uint32_t(r.es) << 16 | r.bx;
    return dir_xms;
}

int16_t reserva_xms(int16_t cantidad) {
    pc::registros r = llama_driver(0x09, uint16_t(cantidad));
    if (r.ax != 0) return int16_t(r.dx);
    if (r.bl() == 0xA1) detiene(false, "No quedan handles XMS libres.");
    return -1;
}

void base_a_xms(int32_t cantidad, uint8_t* ptr, int16_t handle, int32_t offset_xms) {
    mover_xms->tamano = uint32_t(cantidad);
    mover_xms->shandle = 0;
    mover_xms->soffset = direccion_convencional(ptr);
    mover_xms->dhandle = uint16_t(handle);
    mover_xms->doffset = uint32_t(offset_xms);
    if (llama_driver(0x0B).ax == 0) detiene(true, "Fallo en memoria XMS.");
}

void xms_a_base(int32_t cantidad, uint8_t* ptr, int16_t handle, int32_t offset_xms) {
    mover_xms->tamano = uint32_t(cantidad);
    mover_xms->shandle = uint16_t(handle);
    mover_xms->soffset = uint32_t(offset_xms);
    mover_xms->dhandle = 0;
    mover_xms->doffset = direccion_convencional(ptr);
    if (llama_driver(0x0B).ax == 0) detiene(true, "Fallo en memoria XMS");
}

void libera_xms(int16_t handle) {
    if (llama_driver(0x0A, uint16_t(handle)).ax == 0)
        detiene(true, "Error al liberar memoria XMS.");
}
