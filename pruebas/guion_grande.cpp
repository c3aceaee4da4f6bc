// A key script of a gigabyte, made here in a temporary folder, runs in little memory: the
// program checks it as it reads it, keeping nothing, then reads on only as the run needs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct resultado {
    int estado = -1;
    long rss_kb = 0;  // the child's peak resident memory
    std::string errores;
};

// Runs the program headless on the script for 50 refreshes.
resultado ejecuta(const std::string& guion, const std::string& carpeta) {
    const std::string errores = carpeta + "/errores.txt";
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> args = {BROL_PROGRAMA, "--headless", "--keys",
                                     guion,         "--frames",   "50"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    resultado r;
    pid_t pid;
    if (posix_spawn(&pid, BROL_PROGRAMA, &acciones, nullptr, argv.data(), environ) != 0) return r;
    posix_spawn_file_actions_destroy(&acciones);
    int estado;
    rusage uso{};
    if (wait4(pid, &estado, 0, &uso) == pid && WIFEXITED(estado)) r.estado = WEXITSTATUS(estado);
    r.rss_kb = uso.ru_maxrss;
    std::ifstream f(errores);
    r.errores.assign(std::istreambuf_iterator<char>(f), {});
    return r;
}

TEST(GuionGrande, UnGigabyteCabeEnPocaMemoria) {
    std::string carpeta = std::filesystem::temp_directory_path() / "guion_grande_XXXXXX";
    ASSERT_NE(mkdtemp(carpeta.data()), nullptr);
    const std::string guion = carpeta + "/guion.txt";
    // Two keys the run sees, then lines of 1000 bytes at a refresh past its end.
    std::string linea = "1000000 space down # ";
    linea += std::string(999 - linea.size(), 'x') + "\n";
    std::string bloque;
    for (int i = 0; i < 1024; ++i) bloque += linea;
    constexpr int bloques = 1024;  // 1024 x 1024 lines: a gigabyte
    {
        FILE* f = fopen(guion.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("10 enter down\n12 enter up\n", f);
        for (int i = 0; i < bloques; ++i) ASSERT_EQ(fwrite(bloque.data(), bloque.size(), 1, f), 1u);
        ASSERT_EQ(fclose(f), 0);
    }
    resultado bueno = ejecuta(guion, carpeta);
    EXPECT_EQ(bueno.estado, 124) << bueno.errores;
    EXPECT_LT(bueno.rss_kb, 100 * 1024);
    printf("a script of %lld bytes ran in %ld KB\n", (long long)std::filesystem::file_size(guion),
           bueno.rss_kb);

    // Checked to its end before the run: a bad last line is refused by its number.
    {
        std::ofstream f(guion, std::ios::app);
        f << "1000001 space sideways\n";
    }
    resultado malo = ejecuta(guion, carpeta);
    EXPECT_EQ(malo.estado, 2);
    EXPECT_NE(malo.errores.find(guion + ":" + std::to_string(2 + bloques * 1024 + 1) + ": "),
              std::string::npos)
        << malo.errores;
    EXPECT_LT(malo.rss_kb, 100 * 1024);
    std::filesystem::remove_all(carpeta);
}

}  // namespace
