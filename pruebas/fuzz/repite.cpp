// Without libFuzzer: runs a fuzz target once on each file of the directories given, so the
// corpus and every input that once found a fault are replayed as tests.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n);

int main(int argc, char** argv) {
    int cuantos = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& e : std::filesystem::directory_iterator(argv[i])) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            std::vector<uint8_t> datos((std::istreambuf_iterator<char>(f)), {});
            LLVMFuzzerTestOneInput(datos.data(), datos.size());
            ++cuantos;
        }
    }
    printf("%d inputs replayed\n", cuantos);
    return cuantos > 0 ? 0 : 1;
}
