// The PC that the library and the programs run on, as a DOS program sees it: ports, real-mode
// memory, interrupts, and the services of DOS and the C run time. Nothing here names the host.
#pragma once

#include <cstdint>

namespace pc {

// --- Ports (inportb / outportb) ---
uint8_t lee_puerto(uint16_t puerto);
void escribe_puerto(uint16_t puerto, uint8_t valor);

// --- Memory at real-mode addresses (peekb, pokeb, peek, poke, movedata) ---
// Every access goes through the machine, so writes into video memory cost bus time.
uint8_t lee_memoria(uint16_t segmento, uint16_t desplazamiento);
void escribe_memoria(uint16_t segmento, uint16_t desplazamiento, uint8_t valor);
// escribe_memoria of n bytes in a row, or of those of them that are not 0, each byte with the
// cost and the chance for an interrupt that its own call would have; only quicker.
void escribe_bytes(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen, uint32_t n);
void escribe_bytes_no_nulos(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen,
                            uint32_t n);
uint16_t lee_palabra(uint16_t segmento, uint16_t desplazamiento);
void escribe_palabra(uint16_t segmento, uint16_t desplazamiento, uint16_t valor);
// Copies n bytes from a host pointer to segment:offset, or back; the offset wraps at 64 KB.
void copia_a_memoria(uint16_t segmento, uint16_t desplazamiento, const uint8_t* origen, uint32_t n);
void copia_de_memoria(uint8_t* destino, uint16_t segmento, uint16_t desplazamiento, uint32_t n);
// A far pointer into the address space (MK_FP), and back (FP_SEG:FP_OFF as one 32-bit value,
// segment in the high half). Only for conventional memory the program owns: no bus time.
uint8_t* puntero(uint16_t segmento, uint16_t desplazamiento);
uint32_t direccion_lejana(const void* p);

// --- Interrupts (int86x, disable, enable, getvect, setvect by hand) ---
struct registros {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t al() const { return uint8_t(ax & 0xFF); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t bl() const { return uint8_t(bx & 0xFF); }
    void pon_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void pon_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void pon_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
};
// Raises software interrupt n: the routine that vector n names runs with these registers.
void interrupcion(uint8_t numero, registros& r);
// Far call to a routine of the machine or of the program (a driver's entry point).
void llama_lejos(uint32_t direccion, registros& r);
void desactiva_interrupciones();
void activa_interrupciones();
// Gives a routine of the program a code address (segment:offset) that a vector can hold.
uint32_t registra_rutina(void (*rutina)());

// --- DOS and the run time ---
int kbhit();
int getch();
// The run time's bioskey: INT 16h with AH = cmd (0 waits for a key and takes it, 1 looks
// without taking, 0 then meaning none, 2 the shift states).
int bioskey(int cmd);
void delay(unsigned milisegundos);
// The speaker: sound(f) plays f Hz (f a 16-bit value; 18 and below do nothing), through the
// timer's channel 2; nosound() stops it.
void sound(unsigned frecuencia);
void nosound();
unsigned sleep(unsigned segundos);
// printf: the text goes to the console in code page 437.
void imprime(const char* formato, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void termina(int estado);
// farmalloc: a block from the far heap (conventional memory); null once it is exhausted.
void* toma_memoria(uint32_t n);
// malloc in a small-model program: a block from the near heap, inside the data segment.
void* toma_memoria_cercana(uint16_t n);
// free / farfree: gives a block of either heap back.
void libera_memoria(void* bloque);

// The program's static data lives in its data segment, inside the address space, so that a
// BIOS or driver service can be handed its address; like any program's, it is zero when each
// machine starts. `*puntero`, a pointer variable of the program, is set to the datum's place
// at every start; call it from a static initialiser.
void registra_estatico(void* puntero, uint32_t tamano);
// Static data that no service is handed can stay in host memory; it is zeroed at every
// machine start all the same, as a program's statics are when it starts.
void registra_reinicio(void* dato, uint32_t tamano);
// The offset of a datum or near block in the data segment.
uint16_t desplazamiento_cercano(const void* p);
uint16_t segmento_de_datos();

// Files for binary reading: fopen "rb", fgetc, fseek SEEK_SET, fclose. The stream is buffered:
// reading a byte is a pointer step until the buffer runs dry.
struct fichero {
    const uint8_t* pos;
    const uint8_t* fin;
};
fichero* abre_fichero(const char* nombre);
int rellena_fichero(fichero* f);  // the slow path of lee_caracter
inline int lee_caracter(fichero* f) { return f->pos < f->fin ? *f->pos++ : rellena_fichero(f); }
int situa_fichero(fichero* f, long posicion);
int cierra_fichero(fichero* f);

}  // namespace pc
