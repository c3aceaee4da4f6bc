// The machine's state, shared by the PC layer's files and open to tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/anfitrion.h"
#include "pc/configuracion.h"
#include "pc/pc.h"

namespace pc {

// --- Time. The clock counts nanoseconds of the machine's own time. ---
// VGA timing: 25.175 MHz dot clock, 800 dots a line, 449 lines a frame.
constexpr int64_t ns_por_refresco_num = 14368000000;  // 359200 dots / 25.175 MHz = num / den ns
constexpr int64_t ns_por_refresco_den = 1007;
constexpr int64_t ns_por_linea = 31778;                            // 800 dots
constexpr int64_t ns_retrazo = 2 * 800 * 1000000000LL / 25175000;  // two lines of vertical sync
inline int64_t momento_refresco(int64_t k) { return k * ns_por_refresco_num / ns_por_refresco_den; }

// What things cost on a PC of the programs' time: an ISA bus.
constexpr int64_t coste_puerto = 1000;        // one port access
constexpr int64_t coste_byte_video = 125;     // 8 MB/s into or out of the video window
constexpr int64_t coste_llamada_dos = 10000;  // a DOS or BIOS service
constexpr int64_t coste_byte_xms = 60;        // an XMS move, about 16 MB/s
constexpr int64_t hz_timer = 1193182;         // the 8253 timer's input clock

// --- Devices ---
struct estado_vga {
    uint8_t modo = 3;
    uint8_t dac[256][3] = {};      // 6-bit components
    uint8_t indice_escritura = 0;  // 0x3C8
    uint8_t indice_lectura = 0;    // 0x3C7
    uint8_t componente_escritura = 0;
    uint8_t componente_lectura = 0;
    uint8_t pendiente[3] = {};  // a triple is latched and takes effect after its blue byte
    bool leyendo = false;       // the last index written was the read index (0x3C7 reads 3)
    uint8_t mascara = 0xFF;     // 0x3C6, the pixel mask
    uint8_t pagina = 0;
};

struct estado_teclado {
    std::deque<uint8_t> cola;  // bytes the keyboard has sent that the controller has not taken
    uint8_t dato = 0;          // port 0x60
    bool lleno = false;        // output buffer full: IRQ 1 raised
    uint8_t puerto_61 = 0;
    // Typematic: the last key pressed repeats while it is held.
    uint8_t repite_codigo = 0;
    bool repite_extendida = false;
    int64_t proxima_repeticion = -1;
    bool pulsadas[2][128] = {};  // [extendida][codigo]
    // DOS getch keeps the scan code of an extended key for the next call.
    int pendiente_getch = -1;
};

struct estado_pic {
    uint8_t pedidas = 0;      // request register
    uint8_t en_servicio = 0;  // in-service register
    uint8_t mascara = 0;
};

struct estado_xms {
    bool presente = false;
    uint32_t total_kb = 0;
    uint32_t handles = 0;
    std::map<uint16_t, std::vector<uint8_t>> bloques;  // by handle, outside the address space
};

struct estado_raton {
    int x = 0, y = 0;      // the driver's units: 0-639 across, 0-199 down
    uint16_t botones = 0;  // bit 0 left, 1 right, 2 middle
    int visible = -1;      // the cursor shows at 0; hiding counts down, showing up to 0
    uint16_t forma[32] = {};
    int16_t punta_x = 0, punta_y = 0;
};

// Channel 2 of the 8253 timer and the speaker behind it. The ports keep what the program
// wrote; each change that shapes the sound is kept with its time, and the synthesis turns the
// changes into samples as the clock goes on.
struct cambio_altavoz {
    int64_t momento;  // ns
    enum : uint8_t { control, cuenta, bits } tipo;
    uint32_t valor;  // the mode, the count (1-65536) or bits 0-1 of port 0x61
};

// An access to a port of the speaker (0x42, 0x43, 0x61), kept when the settings ask.
struct acceso_altavoz {
    int64_t momento;
    uint16_t puerto;
    uint8_t valor;
    bool escritura;
};

// The chip as the synthesis follows it, in timer ticks, and the band-limited steps still
// being summed into samples.
struct sintesis_altavoz {
    uint32_t registro = 0x533;  // the count register (the BIOS's beep leaves 896 Hz)
    uint32_t cuenta = 0x533;    // the count of the half-cycle under way
    bool cuadrada = true;       // mode 3, the square wave; other modes keep OUT high
    bool cargada = true;        // a count was written since the last mode
    bool contando = false;
    bool salida = true;  // OUT
    bool puerta = false, altavoz = false;
    bool media = false;    // too fast to hear: drawn at its mean level, not edge by edge
    size_t fin_media = 0;  // the first change that would end such a run
    int64_t frontera = 0;  // the tick at which the half-cycle under way ends
    int64_t nivel = 0;     // the level drawn so far, in 1/65536 of a sample step
    int64_t integral = 0;  // the running sum of the steps' differences
    int64_t base = -16;    // the sample of diferencias[0]: a step at 0 reaches 16 back
    std::vector<int64_t> diferencias;
    std::vector<int16_t> muestras;  // one delivery
};

struct estado_altavoz {
    uint8_t modo = 3;
    uint8_t acceso = 3;       // 1 low byte, 2 high byte, 3 low then high
    bool falta_alto = false;  // a low byte is in; the high one comes next
    uint8_t bajo = 0;
    uint32_t divisor = 0x533;              // the last whole count written
    uint8_t bits = 0;                      // bits 0-1 of port 0x61
    std::vector<cambio_altavoz> cambios;   // not yet synthesised
    std::vector<acceso_altavoz> registro;  // with conf.registra_altavoz
    sintesis_altavoz sintesis;
};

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

    int64_t ahora = 0;     // virtual clock, ns
    int64_t proximo = 0;   // time of the next device event (a refresh at the latest)
    int64_t refresco = 0;  // number of the next refresh
    int64_t presentados = 0;
    bool interrupciones = true;  // the processor's interrupt flag
    size_t siguiente_guion = 0;

    // Poll recognition: a run of reads of one port with nothing else in between.
    uint64_t llamadas = 0;
    uint64_t llamada_sondeo = 0;
    uint16_t puerto_sondeo = 0;
    int valor_sondeo = -1;
    uint64_t llamada_kbhit = ~uint64_t(0);  // no kbhit yet

    estado_vga vga;
    estado_teclado teclado;
    estado_pic pic;
    estado_xms xms;
    estado_raton raton;
    size_t siguiente_raton = 0;
    estado_altavoz altavoz;
    std::vector<std::unique_ptr<fichero_abierto>> ficheros;

    std::string salida;                  // everything printed, as code page 437
    imagen_host imagen;                  // scratch for the scan-out
    std::vector<uint8_t> indices_texto;  // the text screen drawn as DAC indices
};

// The machine that the free functions of pc.h act on.
maquina& la_maquina();
bool hay_maquina();
// Builds a fresh machine (memory, BIOS, devices) in text mode 3 at time 0.
void arranca_maquina(const configuracion& conf, anfitrion* host);
void detiene_maquina();

// How a program ends: thrown by termina, by the refresh limit and by closing the window.
struct fin_programa {
    int estado;
};

// --- Inside the PC layer ---
// Every call from the program into the machine starts here: the next chance for an interrupt.
void entra();
// Runs the clock forward, handling refreshes, keys and interrupts on the way.
void avanza(int64_t ns);
void avanza_hasta(int64_t momento);
int64_t proximo_evento();
void atiende_interrupciones();

uint32_t registra_servicio(uint16_t segmento, uint16_t desplazamiento, void (*s)(registros&));
uint8_t* memoria_lineal(uint32_t direccion);
inline uint32_t lineal(uint16_t segmento, uint16_t desplazamiento) {
    return ((uint32_t(segmento) << 4) + desplazamiento) & 0xFFFFF;
}

// Devices
void inicia_vga();
uint8_t vga_lee_puerto(uint16_t puerto);
void vga_escribe_puerto(uint16_t puerto, uint8_t valor);
uint8_t vga_estado_entrada(int64_t momento);
int64_t vga_proximo_cambio(int64_t momento);
void vga_fija_modo(uint8_t modo);
void vga_escanea(imagen_host& imagen);
void vga_escanea_indices(std::vector<uint8_t>& indices, int& ancho, int& alto);
// The DAC as host colours (the pixel mask applied), and indices turned into those colours.
void tabla_colores(uint32_t tabla[256]);
void escanea_a_color(const uint8_t* indices, size_t n, const uint32_t tabla[256],
                     uint32_t* destino);
void bios_video(registros& r);
void bios_escribe_caracter(uint8_t c);  // teletype output at the cursor

void inicia_teclado();
void bios_int09(registros& r);  // the BIOS's keyboard interrupt handler
void bios_int16(registros& r);  // the keyboard BIOS
void teclado_recibe(uint8_t codigo, bool extendida, bool pulsada);
void teclado_evento(int64_t momento);  // typematic
int64_t teclado_proximo_evento();
uint8_t teclado_lee_puerto(uint16_t puerto);
void teclado_escribe_puerto(uint16_t puerto, uint8_t valor);
void teclado_carga();  // the controller takes the keyboard's next byte when it can
void pic_escribe_puerto(uint16_t puerto, uint8_t valor);
uint8_t pic_lee_puerto(uint16_t puerto);

// Installs the XMS driver (or not, as the settings say); gives INT 2Fh's handler.
void inicia_xms(uint32_t* vector_2f);

// The mouse driver (its vector only when the settings want a mouse), and what moves it.
void inicia_raton(uint32_t* vector_33);
void raton_mueve(int x, int y);
void raton_boton(int boton, bool pulsado);
bool cursor_visible();
void dibuja_cursor(uint8_t* indices, int ancho, int alto);

// The timer's channel 2 and the speaker: ports 0x40-0x43, bits 0-1 of port 0x61 (the gate
// and the speaker's enable), and the sound made from them at 48000 samples a second.
constexpr int muestras_por_segundo = 48000;
void altavoz_escribe_puerto(uint16_t puerto, uint8_t valor);
void altavoz_escribe_61(uint8_t valor);
uint8_t altavoz_anota_lectura(uint16_t puerto, uint8_t valor);  // gives valor back
// Hands the samples up to `momento` to the host and to --wav; at the end of the run,
// vacia_altavoz hands over the rest, up to the clock.
void sintetiza_altavoz(int64_t momento);
void vacia_altavoz();

void cierra_ficheros();
void escribe_utf8(const char* texto, size_t n);

}  // namespace pc
