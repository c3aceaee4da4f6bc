// The samples go to the temporary file as they come, so a long run needs no memory for them;
// the header's sizes are filled in at the end.
#include "pc/wav.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pc {

namespace {

struct wav {
    FILE* f = nullptr;
    std::string ruta, temporal;
    uint32_t bytes = 0;  // of samples written
    bool fallo = false;
};

wav* actual = nullptr;

// A RIFF file holds at most 4 GB: past that (12 hours) the sound is cut.
constexpr uint32_t max_bytes = 0xFFFFFFFFu - 36;

void pon_32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void pon_16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

bool escribe_cabecera(wav& w) {
    constexpr uint32_t frecuencia = 48000;
    uint8_t c[44];
    std::memcpy(c, "RIFF", 4);
    pon_32(c + 4, 36 + w.bytes);
    std::memcpy(c + 8, "WAVEfmt ", 8);
    pon_32(c + 16, 16);
    pon_16(c + 20, 1);  // PCM
    pon_16(c + 22, 1);  // mono
    pon_32(c + 24, frecuencia);
    pon_32(c + 28, frecuencia * 2);
    pon_16(c + 32, 2);
    pon_16(c + 34, 16);
    std::memcpy(c + 36, "data", 4);
    pon_32(c + 40, w.bytes);
    return fseek(w.f, 0, SEEK_SET) == 0 && fwrite(c, 1, sizeof c, w.f) == sizeof c;
}

}  // namespace

bool abre_wav(const std::string& ruta, std::string& error) {
    auto* w = new wav;
    w->ruta = ruta;
    w->temporal = ruta + ".tmp";
    w->f = fopen(w->temporal.c_str(), "wb");
    if (!w->f || !escribe_cabecera(*w)) {
        error = "cannot write " + ruta + ": " + strerror(errno);
        if (w->f) fclose(w->f), remove(w->temporal.c_str());
        delete w;
        return false;
    }
    actual = w;
    return true;
}

bool wav_abierto() { return actual != nullptr; }

void escribe_wav(const int16_t* muestras, size_t n) {
    if (!actual || actual->fallo) return;
    wav& w = *actual;
    n = std::min<size_t>(n, (max_bytes - w.bytes) / 2);
    std::vector<uint8_t> bytes(n * 2);
    for (size_t i = 0; i < n; ++i) pon_16(&bytes[2 * i], uint16_t(muestras[i]));
    if (fwrite(bytes.data(), 1, bytes.size(), w.f) != bytes.size()) w.fallo = true;
    w.bytes += uint32_t(bytes.size());
}

void cierra_wav() {
    if (!actual) return;
    wav& w = *actual;
    bool ok = !w.fallo && escribe_cabecera(w);
    ok = fclose(w.f) == 0 && ok;
    if (!ok || rename(w.temporal.c_str(), w.ruta.c_str()) != 0) {
        fprintf(stderr, "--wav: cannot write %s\n", w.ruta.c_str());
        remove(w.temporal.c_str());
    }
    delete actual;
    actual = nullptr;
}

void descarta_wav() {
    if (!actual) return;
    fclose(actual->f);
    remove(actual->temporal.c_str());
    delete actual;
    actual = nullptr;
}

}  // namespace pc
