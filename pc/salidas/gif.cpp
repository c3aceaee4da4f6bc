// The GIF format's blocks and its LZW coding, for the recordings.
#include "pc/salidas/gif.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace pc {

namespace {

// When the next code to give would be this, the table starts again.
constexpr uint32_t codigo_lleno = 4095;

void anade_palabra(bytes_gif& s, int v) {
    s.push_back(uint8_t(v));
    s.push_back(uint8_t(v >> 8));
}

// The strings coded since the last clear, by the code of a string's code followed by a byte:
// an open-addressed table of 64 KB, which stays in the processor's near caches, each entry that
// key above its code. A code is never 4095, so all ones marks an empty entry.
class diccionario {
  public:
    static constexpr uint32_t ausente = 0xFFFFFFFF;
    diccionario() { vacia(); }
    void vacia() { std::fill(std::begin(t_), std::end(t_), ausente); }
    // The code of the string, or `ausente` with `hueco` where it would go.
    uint32_t busca(uint32_t clave, uint32_t& hueco) const {
        for (uint32_t h = dispersa(clave);; h = (h + 1) & (tamano - 1)) {
            uint32_t e = t_[h];
            if (e >> 12 == clave) return e & 0xFFF;
            if (e == ausente) {
                hueco = h;
                return ausente;
            }
        }
    }
    void da(uint32_t hueco, uint32_t clave, uint32_t codigo) { t_[hueco] = clave << 12 | codigo; }

  private:
    static constexpr uint32_t bits = 14, tamano = 1u << bits;  // at most a quarter full
    static uint32_t dispersa(uint32_t clave) { return (clave * 0x9E3779B1u) >> (32 - bits); }
    uint32_t t_[tamano];
};

// Codes of a growing width, low bits first, into a buffer with room for them all.
class bits_lzw {
  public:
    explicit bits_lzw(uint8_t* o) : o_(o) {}
    void pon(uint32_t codigo, int ancho) {
        acumulado_ |= uint64_t(codigo) << n_;
        n_ += ancho;
        if (n_ >= 32) {
            for (int k = 0; k < 4; ++k) o_[k] = uint8_t(acumulado_ >> (8 * k));
            o_ += 4;
            acumulado_ >>= 32;
            n_ -= 32;
        }
    }
    uint8_t* completa() {
        for (; n_ > 0; n_ -= 8, acumulado_ >>= 8) *o_++ = uint8_t(acumulado_);
        return o_;
    }

  private:
    uint8_t* o_;
    uint64_t acumulado_ = 0;
    int n_ = 0;
};

// The code stream of n pixels (n at least 1) with codes that start one bit wider than
// `bits_min`, into `crudo`; returns its end. The width grows when the codes given reach it,
// judged after each code written, and the table starts again once it is full, as giflib does.
uint8_t* codifica_lzw(const uint8_t* p, size_t n, int bits_min, diccionario& d, uint8_t* crudo) {
    const uint32_t limpia = 1u << bits_min, fin = limpia + 1;
    uint32_t proximo = fin + 1, limite = 1u << (bits_min + 1);
    int ancho = bits_min + 1;
    bits_lzw bits(crudo);
    auto emite = [&](uint32_t codigo) {
        bits.pon(codigo, ancho);
        if (proximo >= limite) limite = 1u << ++ancho;  // at most 12 bits: see codigo_lleno
    };
    emite(limpia);
    uint32_t actual = p[0];
    for (size_t i = 1; i < n; ++i) {
        uint8_t b = p[i];
        uint32_t clave = actual << 8 | b, hueco;
        uint32_t s = d.busca(clave, hueco);
        if (s != diccionario::ausente) {
            actual = s;
            continue;
        }
        emite(actual);
        if (proximo >= codigo_lleno) {
            emite(limpia);
            proximo = fin + 1;
            ancho = bits_min + 1;
            limite = 1u << ancho;
            d.vacia();
        } else {
            d.da(hueco, clave, proximo++);
        }
        actual = b;
    }
    emite(actual);
    emite(fin);
    d.vacia();
    return bits.completa();
}

}  // namespace

void anade_cabecera_gif(bytes_gif& salida, int ancho, int alto) {
    static const uint8_t version[] = {'G', 'I', 'F', '8', '9', 'a'};
    salida.insert(salida.end(), version, version + 6);
    anade_palabra(salida, ancho);
    anade_palabra(salida, alto);
    // No colour table; 8 bits of colour resolution; background 0; square pixels.
    salida.insert(salida.end(), {0x77, 0, 0});
    static const uint8_t bucle[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                    'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    salida.insert(salida.end(), bucle, bucle + sizeof bucle);
}

void anade_imagen_gif(bytes_gif& salida, int ancho, int alto, const uint8_t* pixeles, int retardo,
                      const uint8_t paleta[][3], int colores) {
    int bits = 1;
    while ((1 << bits) < colores) ++bits;
    // The graphic control: leave the pixels in place, the delay, no transparent colour.
    salida.insert(salida.end(),
                  {0x21, 0xF9, 4, 0x04, uint8_t(retardo), uint8_t(retardo >> 8), 0, 0});
    salida.push_back(0x2C);
    anade_palabra(salida, 0);
    anade_palabra(salida, 0);
    anade_palabra(salida, ancho);
    anade_palabra(salida, alto);
    salida.push_back(uint8_t(0x80 | (bits - 1)));  // a colour table of its own, not interlaced
    for (int i = 0; i < colores; ++i) salida.insert(salida.end(), paleta[i], paleta[i] + 3);

    // Each thread keeps its table, left clear after each frame, and its buffer. The table is
    // on the heap: in thread-local storage its 64 KB would be taken from every thread's stack,
    // and a thread with a small stack (SDL's audio thread) could not start.
    thread_local std::unique_ptr<diccionario> d;
    thread_local std::vector<uint8_t> crudo;
    if (!d) d = std::make_unique<diccionario>();
    size_t n = size_t(ancho) * size_t(alto);
    // A code a pixel at most, one clear each time the table fills, and three more: 12 bits each.
    crudo.resize((n + n / 1024 + 4) * 3 / 2 + 8);
    int bits_min = bits < 2 ? 2 : bits;
    salida.push_back(uint8_t(bits_min));
    size_t largo = size_t(codifica_lzw(pixeles, n, bits_min, *d, crudo.data()) - crudo.data());
    // In blocks of 255 bytes at most, then an empty one.
    salida.reserve(salida.size() + largo + largo / 255 + 2);
    for (size_t i = 0; i < largo; i += 255) {
        size_t trozo = std::min<size_t>(255, largo - i);
        salida.push_back(uint8_t(trozo));
        salida.insert(salida.end(), crudo.data() + i, crudo.data() + i + trozo);
    }
    salida.push_back(0);
}

void anade_fin_gif(bytes_gif& salida) { salida.push_back(0x3B); }

}  // namespace pc
