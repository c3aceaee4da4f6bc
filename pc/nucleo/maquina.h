// The machine's state, shared by the PC layer's files and open to tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/configuracion/configuracion.h"
#include "pc/nucleo/anfitrion.h"
#include "pc/nucleo/datos_bios.h"
#include "pc/nucleo/dispositivo.h"
#include "pc/pc.h"
#include "pc/salidas/registro_teclas.h"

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

struct rutina {
    void (*simple)() = nullptr;                   // a program's interrupt handler
    void (*con_registros)(registros&) = nullptr;  // a BIOS or driver service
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

// The stream takes in the rest of the file whenever its buffer runs dry, so that a reader
// meets the buffer's end only at the end of the file.
struct fichero_abierto : fichero {
    FILE* f = nullptr;
    long posicion = 0;  // the file's own position: where the next read starts
    std::unique_ptr<uint8_t[]> buffer;
    size_t capacidad = 0;
};

struct maquina {
    configuracion conf;
    anfitrion* host = nullptr;

    std::vector<uint8_t> memoria;        // 1 MB real-mode address space
    monton lejano;                       // the far heap: conventional memory up to A000:0000
    monton cercano;                      // the near heap, inside the program's data segment
    std::map<uint32_t, rutina> rutinas;  // code address (seg << 16 | off) -> routine
    uint16_t proxima_rutina = 0x0100;

    int64_t ahora = 0;                    // virtual clock, ns
    int64_t proximo = 0;                  // time of the next device event (a refresh at the latest)
    int64_t refresco = 0;                 // number of the next refresh
    bool interrupciones = true;           // the processor's interrupt flag
    std::unique_ptr<lector_guion> guion;  // the key script, opened at the first refresh

    // Poll recognition: a run of reads of one port with nothing else in between.
    uint64_t llamadas = 0;
    uint64_t llamada_sondeo = 0;
    uint16_t puerto_sondeo = 0;
    int valor_sondeo = -1;
    uint64_t llamada_kbhit = ~uint64_t(0);  // no kbhit yet

    // The devices, and what the bus and the clock know of them.
    std::vector<std::unique_ptr<dispositivo>> dispositivos;
    struct puertos_dispositivo {
        lector_puerto lee;
        escritor_puerto escribe;
        cambio_puerto cambio;
    };
    std::vector<puertos_dispositivo> puertos;  // [0]: nothing on the bus
    std::vector<uint8_t> dueno_puerto;         // for each of the 65536 ports, its device
    struct evento {
        int64_t (*proximo)();
        void (*atiende)(int64_t momento);
    };
    std::vector<evento> eventos;
    std::vector<std::unique_ptr<fichero_abierto>> ficheros;
    std::string fichero_ausente;  // what the last open asked for when it failed; empty otherwise

    std::string salida;  // everything printed, as code page 437

    // Who takes each refresh's picture and sound: the backend first, then the outputs.
    struct sumidero_registrado {
        sumidero* s;
        uint64_t visto = ~uint64_t(0);  // the picture generation it was last given
    };
    std::vector<sumidero_registrado> sumideros;
    bool oido = false;  // some sink takes the sound
    cuadro imagen;      // the last picture made
    // --record-keys: where the keys and the mouse that reach the machine are written down.
    registro_teclas* registro = nullptr;
};

// The machine that the free functions of pc.h act on.
maquina& la_maquina();
bool hay_maquina();
// Builds a fresh machine (memory, BIOS, devices) in text mode 3 at time 0. The host, when
// there is one, is the first sink.
void arranca_maquina(const configuracion& conf, anfitrion* host);
void detiene_maquina();
// Adds an output that takes the pictures and the sound from now on.
void registra_sumidero(sumidero* s);
// Takes one off: it is given nothing more, and finishing it is up to its owner (the outputs
// that the window's hotkeys start and stop while the program runs).
void retira_sumidero(sumidero* s);

// How a program ends: thrown by termina, by the refresh limit and by closing the window.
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
// What the key script has at refresh k: its keys, then its mouse.
void entrega_guion(int64_t k);
// A key or the mouse reaching the machine, from the script or the host: the device takes it,
// and --record-keys writes it down when it changes anything.
void recibe_tecla(uint8_t codigo, bool extendida, bool pulsada);
void recibe_raton(int x, int y);
void recibe_boton(int boton, bool pulsado);
void atiende_interrupciones();

uint32_t registra_servicio(uint16_t segmento, uint16_t desplazamiento, void (*s)(registros&));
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
bool termina_sumideros();

// Installs the machine's devices, from the one list of them.
void instala_dispositivos();

void cierra_ficheros();
void escribe_utf8(const char* texto, size_t n);

}  // namespace pc
