// A second signal removes every temporary of the outputs under way, however many there are,
// and the process ends with 128 + the signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "auxiliares_pc.h"
#include "pc/fichero_salida.h"
#include "pc/senales.h"

namespace {

TEST(Temporales, UnaSegundaSenalLosBorraTodos) {
    aux_pc::directorio_temporal dir;
    constexpr int abiertos = 40;  // more than a pool's threads and every other output together
    pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        pc::instala_senales();
        std::vector<std::unique_ptr<pc::fichero_salida>> f;
        std::string error;
        for (int i = 0; i < abiertos; ++i) {
            f.push_back(std::make_unique<pc::fichero_salida>());
            if (!f.back()->abre(dir / (std::to_string(i) + ".png"), error)) _exit(1);
        }
        if (std::distance(std::filesystem::directory_iterator(dir.ruta()), {}) != abiertos)
            _exit(2);
        raise(SIGINT);
        raise(SIGINT);
        _exit(3);  // not reached: the second signal ends the process
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 128 + SIGINT);
    std::vector<std::string> sobras;
    for (const auto& e : std::filesystem::directory_iterator(dir.ruta()))
        sobras.push_back(e.path().filename().string());
    EXPECT_EQ(sobras, std::vector<std::string>{});
}

}  // namespace
