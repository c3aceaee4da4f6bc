// The assembled machine: the BIOS's own services, then the devices, built in this order at
// every start and owned by the machine. A new device is its own header and source in its
// room's folder, and its include and one line here.
#include "pc/bios/bios_video.h"
#include "pc/bios/teclado_bios.h"
#include "pc/controladores/raton.h"
#include "pc/controladores/xms.h"
#include "pc/dos/dos.h"
#include "pc/equipo/entrada.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/altavoz.h"
#include "pc/hardware/pic.h"
#include "pc/hardware/puerto_b.h"
#include "pc/hardware/teclado.h"
#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

// Where the BIOS's services live; the values are those of a usual PC BIOS.
constexpr uint16_t seg_bios = 0xF000;
constexpr uint16_t dir_int10 = 0xF065;
constexpr uint16_t dir_int09 = 0xE987;
constexpr uint16_t dir_int16 = 0xE82E;

}  // namespace

void arranca_maquina(const ajustes_maquina& ajustes, anfitrion* el_anfitrion) {
    prepara_maquina(ajustes, el_anfitrion);
    pon_vector(0x09, registra_servicio(seg_bios, dir_int09, bios_int09));
    pon_vector(0x16, registra_servicio(seg_bios, dir_int16, bios_int16));
    estado_pic& pic = monta<estado_pic>();
    estado_teclado& teclado = monta<estado_teclado>(pic);
    prepara_buffer_teclas();
    monta<estado_puerto_b>(monta<estado_altavoz>());
    estado_vga& vga = monta<estado_vga>();
    pon_vector(
        0x10, registra_servicio(seg_bios, dir_int10, [&vga](registros& r) { bios_video(vga, r); }));
    monta<estado_xms>();
    monta<entradas_equipo>(teclado, monta<estado_raton>(vga));
    monta<sistema_dos>();
    la_maquina().proximo = 0;  // refresh 0 comes with the first call
    if (el_anfitrion) registra_sumidero(el_anfitrion);
}

}  // namespace pc
