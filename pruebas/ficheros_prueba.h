// Files made by a test: a temporary directory that the test runs in, and small builders for
// the game's file formats.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Makes a fresh directory, goes into it, and on destruction comes back and removes it.
class directorio_temporal {
  public:
    directorio_temporal() {
        char plantilla[] = "/tmp/brol_prueba_XXXXXX";
        ruta_ = mkdtemp(plantilla);
        antes_ = std::filesystem::current_path();
        std::filesystem::current_path(ruta_);
    }
    ~directorio_temporal() {
        std::filesystem::current_path(antes_);
        std::filesystem::remove_all(ruta_);
    }
    const std::string& ruta() const { return ruta_; }

  private:
    std::string ruta_;
    std::filesystem::path antes_;
};

inline void escribe_fichero(const std::string& nombre, const std::vector<uint8_t>& bytes) {
    std::ofstream f(nombre, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A PCX file the simplest way: a 128-byte header, every pixel as a run of one, the marker and
// the palette (768 bytes of 8-bit components).
inline std::vector<uint8_t> pcx_simple(const std::vector<uint8_t>& pixeles,
                                       const std::vector<uint8_t>& paleta) {
    std::vector<uint8_t> f(128, 0);
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8;
    for (uint8_t p : pixeles) f.push_back(0xC1), f.push_back(p);
    f.push_back(12);
    f.insert(f.end(), paleta.begin(), paleta.end());
    return f;
}

inline std::vector<uint8_t> dgd(uint8_t ancho, uint8_t alto, const std::vector<uint8_t>& pixeles) {
    std::vector<uint8_t> f{ancho, alto};
    f.insert(f.end(), pixeles.begin(), pixeles.end());
    return f;
}
