// The machine's state, shared by the PC layer's files and open to tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/nucleo/ajustes_maquina.h"
#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/controlador_interrupciones.h"
#include "pc/nucleo/datos_bios.h"
#include "pc/nucleo/dispositivo.h"
#include "pc/nucleo/entradas.h"
#include "pc/nucleo/fuentes.h"
#include "pc/nucleo/mapa_memoria.h"
#include "pc/pc.h"

namespace pc {

// --- Time. The clock counts nanoseconds of the machine's own time. ---
// VGA timing: 25.175 MHz dot clock, 800 dots a line, 449 lines a frame.
constexpr int64_t ns_por_refresco_num = 14368000000;  // 359200 dots / 25.175 MHz = num / den ns
constexpr int64_t ns_por_refresco_den = 1007;
constexpr int64_t ns_por_linea = 31778;                            // 800 dots
constexpr int64_t ns_retrazo = 2 * 800 * 1000000000LL / 25175000;  // two lines of vertical sync
// The start of refresh k, and the refreshes whole periods fill by `ns`, exact over all of
// int64: each 1007 refreshes last num ns, whole.
constexpr int64_t momento_refresco(int64_t k) {
    return k / ns_por_refresco_den * ns_por_refresco_num +
           k % ns_por_refresco_den * ns_por_refresco_num / ns_por_refresco_den;
}
constexpr int64_t refrescos_en(int64_t ns) {
    return ns / ns_por_refresco_num * ns_por_refresco_den +
           ns % ns_por_refresco_num * ns_por_refresco_den / ns_por_refresco_num;
}
// The longest the clock moves at once: a sleep of 2^32 - 1 seconds.
constexpr int64_t espera_maxima = int64_t(std::numeric_limits<unsigned>::max()) * 1000000000;
// The most refreshes a run can have (--frames): to the last of them and a longest wait after
// it, every time fits in int64 nanoseconds. About 3.45e11 refreshes, 156 years.
constexpr int64_t limite_refrescos =
    refrescos_en(std::numeric_limits<int64_t>::max() - espera_maxima);

// What things cost on a PC of the programs' time: an ISA bus.
constexpr int64_t coste_puerto = 1000;        // one port access
constexpr int64_t coste_byte_video = 125;     // 8 MB/s into or out of the video window
constexpr int64_t coste_llamada_dos = 10000;  // a DOS or BIOS service
constexpr int64_t coste_byte_xms = 60;        // an XMS move, about 16 MB/s
constexpr int64_t hz_timer = 1193182;         // the 8253 timer's input clock

using servicio = std::function<void(registros&)>;
struct rutina {
    void (*simple)() = nullptr;  // a program's interrupt handler
    servicio con_registros;      // a BIOS or driver service, with the state it works on
};

// A heap: blocks of whole paragraphs between two linear addresses.
struct monton {
    uint32_t inicio = 0, fin = 0;
    std::map<uint32_t, uint32_t> bloques;  // linear address -> size, in paragraphs
};

// Where things are in conventional memory: the program's code segment (addresses of its
// routines), its data segment (static data, then the near heap), and the far heap above.
constexpr uint16_t segmento_codigo = 0x0300;
constexpr uint16_t segmento_datos = 0x0400;
constexpr uint32_t inicio_lejano_minimo = 0x14000;  // just past the data segment

struct maquina {
    ajustes_maquina conf;
    anfitrion* el_anfitrion = nullptr;

    std::vector<uint8_t> memoria;        // 1 MB real-mode address space
    monton lejano;                       // the far heap: conventional memory up to A000:0000
    monton cercano;                      // the near heap, inside the program's data segment
    std::map<uint32_t, rutina> rutinas;  // code address (seg << 16 | off) -> routine
    uint16_t proxima_rutina = 0x0100;

    int64_t ahora = 0;           // virtual clock, ns
    int64_t proximo = 0;         // time of the next device event (a refresh at the latest)
    int64_t refresco = 0;        // number of the next refresh
    bool interrupciones = true;  // the processor's interrupt flag

    // Poll recognition: a run of reads of one port with nothing else in between.
    uint64_t llamadas = 0;
    uint64_t llamada_sondeo = 0;
    uint16_t puerto_sondeo = 0;
    int valor_sondeo = -1;

    // The devices, and what the bus and the clock know of them.
    std::vector<std::unique_ptr<dispositivo>> dispositivos;
    std::vector<dispositivo*> por_clase;  // by clase_dispositivo
    struct puertos_dispositivo {
        dispositivo* d;
        uso_puertos uso;
    };
    std::vector<puertos_dispositivo> puertos;  // [0]: nothing on the bus
    std::vector<uint8_t> dueno_puerto;         // for each of the 65536 ports, its device
    std::vector<dispositivo*> eventos;
    controlador_interrupciones* pic = nullptr;  // asked at every call into the machine
    fuente_cuadro* pantalla = nullptr;          // makes each refresh's picture
    fuente_sonido* altavoz = nullptr;           // makes the sound of each stretch
    // Something shown may have changed since the last picture: video memory, the BIOS's video
    // data, or a device's state (the DAC, the mode, a cursor).
    bool tocado = true;

    // Who takes each refresh's picture and sound: the backend first, then the outputs.
    struct sumidero_registrado {
        sumidero* s;
        uint64_t visto = ~uint64_t(0);  // the picture generation it was last given
    };
    std::vector<sumidero_registrado> sumideros;
    bool oido = false;  // some sink takes the sound
    cuadro imagen;      // the last picture made
    // What reaches the machine from outside, where it goes, and who is told of it.
    std::vector<fuente_entradas*> fuentes;
    receptor_entradas* receptor = nullptr;
    std::vector<oyente_entradas*> oyentes;
};

// The machine that the free functions of pc.h act on.
maquina& la_maquina();
bool hay_maquina();

// A fresh machine at time 0: its memory, the program's statics, every vector at an IRET and
// the BIOS data area's equipment; no device yet.
void prepara_maquina(const ajustes_maquina& conf, anfitrion* el_anfitrion);
void detiene_maquina();
// Adds an output that takes the pictures and the sound from now on.
void registra_sumidero(sumidero* s);
// Takes one off: it is given nothing more, and finishing it is up to its owner (the outputs
// that the window's hotkeys start and stop while the program runs).
void retira_sumidero(sumidero* s);

// How a program ends: thrown by termina, by the refresh limit, and by an input source that
// stops the run (the window closed, a signal).
struct fin_programa {
    int estado;
    bool del_programa = false;  // the program's own end (termina), not a stop from outside
};

// --- Inside the PC layer ---
// Every call from the program into the machine starts here: the next chance for an interrupt.
void entra();
// Runs the clock forward, handling refreshes, keys and interrupts on the way.
void avanza(int64_t ns);
void avanza_hasta(int64_t momento);
int64_t proximo_evento();
// What each input source has at refresh k, in the order they were registered.
void entrega_entradas(int64_t k);
// What each has once refresh k went out and the host waited for its time.
void entrega_entradas_tras_espera(int64_t k);
void atiende_interrupciones();

uint32_t registra_servicio(uint16_t segmento, uint16_t desplazamiento, servicio s);
uint8_t* memoria_lineal(uint32_t direccion);
inline uint32_t lineal(uint16_t segmento, uint16_t desplazamiento) {
    return ((uint32_t(segmento) << 4) + desplazamiento) & 0xFFFFF;
}

// Hands refresh k's picture to the sinks that want it, and the sound of the same stretch to
// those that listen. False when a sink failed; its reason is then printed.
bool reparte_cuadro(int64_t k);
bool reparte_sonido(const std::vector<int16_t>& muestras);
// The program has ended: the screen as it left it, to each sink that wants the next refresh
// and was last given another picture. False when a sink failed.
bool reparte_ultimo_cuadro();
// The run is over: each sink finishes its output. False when one could not.
bool completa_sumideros();

}  // namespace pc
