#include "pc/arranque.h"

#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/directorio_datos.h"
#include "pc/configuracion/opciones.h"
#include "pc/fichero_salida.h"
#include "pc/hardware/altavoz.h"
#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"
#include "pc/salidas/wav.h"
#include "pc/senales.h"
#include "pc/sin_ventana/sin_ventana.h"
#include "pc/version.h"
#if !defined(PC_SIN_CAPTURAS)
#include "pc/salidas/captura.h"
#include "pc/salidas/grabacion.h"
#endif
#if defined(PC_WEB)
#include "pc/web/web.h"
#else
#include "pc/ventana/ventana.h"
#endif

namespace pc {

namespace {

double segundos_cpu() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// The outputs the options ask for, as sinks; two that would write one file are refused.
bool prepara_salidas(const configuracion& c, std::vector<std::unique_ptr<sumidero>>& salidas,
                     registro_teclas*& registro, std::string& error) {
    const std::pair<const char*, const std::string*> ficheros[] = {
        {"--record", &c.grabacion}, {"--wav", &c.wav}, {"--record-keys", &c.registro_teclas}};
    for (size_t i = 0; i < std::size(ficheros); ++i)
        for (size_t j = i + 1; j < std::size(ficheros); ++j)
            if (!ficheros[i].second->empty() &&
                ruta_absoluta(*ficheros[i].second) == ruta_absoluta(*ficheros[j].second))
                return error = std::string(ficheros[i].first) + " and " + ficheros[j].first +
                               " name the same file, " + *ficheros[j].second,
                       false;
    if (!c.registro_teclas.empty()) {
        auto r = crea_registro_teclas(c.registro_teclas, c, error);
        if (!r) return error = "--record-keys: " + error, false;
        registro = r.get();
        salidas.push_back(std::move(r));
    }
    auto anade = [&](const char* opcion, std::unique_ptr<sumidero> s) {
        if (!s) return error = std::string(opcion) + ": " + error, false;
        salidas.push_back(std::move(s));
        return true;
    };
#if defined(PC_SIN_CAPTURAS)
    if (!c.captura.empty() || !c.grabacion.empty())
        return error = "this build has no captures nor recordings", false;
#else
    if (!c.captura.empty() &&
        !anade("--capture", crea_captura(c.captura, c.captura_desde, c.captura_hasta, error)))
        return false;
    if (!c.grabacion.empty() &&
        !anade("--record", crea_grabacion(c.grabacion, c.captura_desde, c.captura_hasta, error)))
        return false;
#endif
    return c.wav.empty() || anade("--wav", crea_wav(c.wav, error));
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
        printf("%s %s\n", nombre, version_brol);
        return 0;
    }
    if (o.imprime_ajustes) {
        printf("%s", texto_ajustes(o.conf).c_str());
        return 0;
    }
    if (o.escribe_ajustes) {
        if (o.ajustes.empty()) error = "--save-config: HOME is not set: name a file with --config";
        if (!o.ajustes.empty() && guarda_ajustes(o.ajustes, o.conf, error)) {
            fprintf(stderr, "%s: settings written to %s\n", nombre, o.ajustes.c_str());
            return 0;
        }
        fprintf(stderr, "%s: %s\n", nombre, error.c_str());
        return 2;
    }
    instala_senales();
    // The outputs are made before anything runs, so that a bad one is refused at once, and
    // before the data directory is entered: their names are relative to where we started.
    std::vector<std::unique_ptr<sumidero>> salidas;
    registro_teclas* registro = nullptr;
    if (!prepara_salidas(o.conf, salidas, registro, error)) {
        fprintf(stderr, "%s: %s\n", nombre, error.c_str());
        return 2;
    }
    directorio_datos datos;
    if (!entra_en_datos(o.conf.datos, datos, error)) {
        fprintf(stderr, "%s: %s\n", nombre, error.c_str());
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
            return 2;
        }
    }

    auto inicio = std::chrono::steady_clock::now();
    double cpu_inicio = segundos_cpu();
    int estado = 0;
    bool del_programa = false;
    arranca_maquina(o.conf, host.get());
    la_maquina().registro = registro;
    for (auto& s : salidas) registra_sumidero(s.get());
    try {
        principal();
        del_programa = true;
    } catch (const fin_programa& fin) {
        estado = fin.estado;
        del_programa = fin.del_programa;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", nombre, e.what());
        estado = 3;
    }
    if (estado == 1) avisa_fichero_ausente(nombre, datos);
    // A fatal stop (the program's error status, its message on the screen) is kept in view.
    bool mensaje = del_programa && estado != 0 && o.conf.pantalla_final && vga_muestra_texto();
    // The screen as the program left it, the sound up to the end of the run, then every
    // output is finished; one that fails makes the run fail.
    if (registro) registro->anota_fin(la_maquina().refresco, estado, del_programa);
    if (del_programa && !reparte_ultimo_cuadro()) estado = 1;
    if (!reparte_sonido(vacia_altavoz()) || !termina_sumideros()) estado = 1;
    if (o.conf.estadisticas) {
        const maquina& m = la_maquina();
        double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        fprintf(stderr,
                "%s: refreshes %lld, frames presented %lld, virtual %.3f s, real %.3f s, "
                "cpu %.3f s\n",
                nombre, static_cast<long long>(m.refresco),
                static_cast<long long>(host ? host->mostrados() : 0), double(m.ahora) / 1e9, real,
                segundos_cpu() - cpu_inicio);
    }
    if (mensaje && host) host->espera_al_final();
    detiene_maquina();
    host.reset();
    return estado;
}

}  // namespace pc
