#include "pc/arranque.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "pc/maquina.h"
#include "pc/opciones.h"
#include "pc/sin_ventana/sin_ventana.h"
#include "pc/wav.h"
#if !defined(PC_SIN_CAPTURAS)
#include "pc/captura.h"
#include "pc/grabacion.h"
#endif
#if defined(PC_WEB)
#include "pc/web/web.h"
#else
#include "pc/ventana/ventana.h"
#endif

namespace pc {

namespace {

constexpr const char* version = BROL_VERSION;

double segundos_cpu() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int ejecuta(int argc, char** argv, const char* nombre, void (*principal)()) {
    opciones o;
    o.conf.titulo = nombre;
    std::string error;
    if (!lee_opciones(argc, argv, o, error)) {
        fprintf(stderr, "%s: %s (see %s --help)\n", nombre, error.c_str(), nombre);
        return 2;
    }
    if (o.ayuda) {
        printf("Usage: %s [HOST OPTIONS]\n%s", nombre, texto_ayuda);
        return 0;
    }
    if (o.version) {
        printf("%s %s\n", nombre, version);
        return 0;
    }
#if defined(PC_SIN_CAPTURAS)
    if (!o.conf.captura.empty() || !o.conf.grabacion.empty()) {
        fprintf(stderr, "%s: this build has no captures nor recordings\n", nombre);
        return 2;
    }
#else
    if (!o.conf.captura.empty()) {
        char real[PATH_MAX];
        if (!prepara_directorio(o.conf.captura, error) || !realpath(o.conf.captura.c_str(), real)) {
            fprintf(stderr, "%s: --capture: %s\n", nombre, error.c_str());
            return 2;
        }
        o.conf.captura = real;
    }
    // Before --data changes the directory, the recording's name must stand on its own.
    if (!o.conf.grabacion.empty() && o.conf.grabacion[0] != '/') {
        char actual[PATH_MAX];
        if (getcwd(actual, sizeof actual))
            o.conf.grabacion = std::string(actual) + "/" + o.conf.grabacion;
    }
    if (!o.conf.grabacion.empty() && !abre_grabacion(o.conf.grabacion, error)) {
        fprintf(stderr, "%s: --record: %s\n", nombre, error.c_str());
        return 2;
    }
#endif
    // The sound's name too stands on its own before --data.
    if (!o.conf.wav.empty() && o.conf.wav[0] != '/') {
        char actual[PATH_MAX];
        if (getcwd(actual, sizeof actual)) o.conf.wav = std::string(actual) + "/" + o.conf.wav;
    }
    if (!o.conf.wav.empty() && !abre_wav(o.conf.wav, error)) {
        fprintf(stderr, "%s: --wav: %s\n", nombre, error.c_str());
        return 2;
    }
    if (!o.conf.datos.empty() && chdir(o.conf.datos.c_str()) != 0) {
        fprintf(stderr, "%s: --data: cannot enter %s: %s\n", nombre, o.conf.datos.c_str(),
                strerror(errno));
        descarta_wav();
        return 2;
    }

    std::unique_ptr<anfitrion> host;
    if (o.conf.sin_ventana) {
        host = crea_sin_ventana();
    } else {
#if defined(PC_WEB)
        host = crea_web(o.conf, error);
#else
        host = crea_ventana(o.conf, error);
#endif
        if (!host) {
            fprintf(stderr,
                    "%s: %s; run it headless instead: %s --headless --frames N --capture DIR\n",
                    nombre, error.c_str(), nombre);
            descarta_wav();
            return 2;
        }
    }

    auto inicio = std::chrono::steady_clock::now();
    double cpu_inicio = segundos_cpu();
    int estado = 0;
    arranca_maquina(o.conf, host.get());
    try {
        principal();
    } catch (const fin_programa& fin) {
        estado = fin.estado;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", nombre, e.what());
        estado = 3;
    }
    vacia_altavoz();  // the sound up to the end of the run
    cierra_wav();
    if (o.conf.estadisticas) {
        const maquina& m = la_maquina();
        double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        fprintf(stderr,
                "%s: refreshes %lld, frames presented %lld, virtual %.3f s, real %.3f s, "
                "cpu %.3f s\n",
                nombre, static_cast<long long>(m.refresco), static_cast<long long>(m.presentados),
                double(m.ahora) / 1e9, real, segundos_cpu() - cpu_inicio);
    }
#if !defined(PC_SIN_CAPTURAS)
    cierra_grabacion();
#endif
    detiene_maquina();
    host.reset();
    return estado;
}

}  // namespace pc
