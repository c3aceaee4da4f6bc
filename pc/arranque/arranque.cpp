// The host's main: the steps from the command line to the program's exit status, in order.
#include "pc/arranque.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "pc/arranque/huella_datos.h"
#include "pc/arranque/vigia_datos.h"
#include "pc/configuracion/ajustes.h"
#include "pc/configuracion/choques.h"
#include "pc/configuracion/directorio_datos.h"
#include "pc/configuracion/opciones.h"
#include "pc/dos/dos.h"
#include "pc/entradas/guion.h"
#include "pc/equipo/equipo.h"
#include "pc/estados.h"
#include "pc/fichero_salida.h"
#include "pc/hardware/altavoz.h"
#include "pc/hardware/vga.h"
#include "pc/idioma.h"
#include "pc/nucleo/maquina.h"
#include "pc/salida_estandar.h"
#include "pc/salidas/captura.h"
#include "pc/salidas/grabacion.h"
#include "pc/salidas/registro_teclas.h"
#include "pc/salidas/temporales.h"
#include "pc/salidas/wav.h"
#include "pc/senales.h"
#include "pc/sin_ventana/sin_ventana.h"
#include "pc/ventana/dialogo.h"
#include "pc/ventana/pantalla.h"
#include "pc/ventana/ventana.h"
#include "pc/version.h"

namespace pc {

namespace {

// A signal ends the run at the next refresh, with 128 and its number as the status.
class fuente_senales final : public fuente_entradas {
  public:
    void entrega(int64_t, receptor_entradas&) override {
        if (int senal = senal_recibida()) throw fin_programa{128 + senal};
    }
};

double segundos_cpu() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// One run, as its steps make it.
struct ejecucion {
    explicit ejecucion(const char* programa) : nombre(programa), vigia(programa) {}
    const char* nombre;
    vigia_datos vigia;
    std::vector<std::string> argumentos;  // the command line past the program's name
    opciones o;
    std::vector<std::unique_ptr<sumidero>> salidas;
    registro_teclas* registro = nullptr;
    directorio_datos datos;
    std::unique_ptr<anfitrion> el_anfitrion;
    fuente_senales senales;
    std::optional<entrada_guion> guion;
    std::chrono::steady_clock::time_point inicio;
    double cpu_inicio = 0;
    int estado = estado_bien;
    bool del_programa = false;
    std::string aviso;  // the host's lines about the stop, for the end screen
};

// The run under way, for an ending that comes from outside it: the display going away.
ejecucion* en_curso = nullptr;

// A window run that no terminal watches, launched from a menu: its refusal shows in a message
// box too, unless the options or BROL_SIN_DIALOGOS turn that off. The command line is looked
// at as written, for an option read before the one that was refused.
bool con_dialogo(const ejecucion& e) {
    if (e.o.sin_dialogos || e.o.conf.sin_ventana || isatty(2)) return false;
    const char* variable = getenv("BROL_SIN_DIALOGOS");
    if (variable && *variable && std::string_view(variable) != "0") return false;
    for (const std::string_view a : e.argumentos)
        if (a == "--headless" || a == "--no-dialogs") return false;
    return true;
}

int rechaza(const ejecucion& e, const std::string& error, bool dialogo = true) {
    fprintf(stderr, "%s: %s\n", e.nombre, error.c_str());
    if (dialogo && con_dialogo(e)) muestra_rechazo(e.nombre, error);
    return estado_rechazo;
}

bool lee_ordenes(int argc, char** argv, ejecucion& e, std::string& error) {
    e.o.conf.titulo = e.nombre;
    if (lee_opciones(argc, argv, e.o, error)) return true;
    error += traduce(" (see ") + std::string(e.nombre) + " --help)";
    return false;
}

// --help, --version, --print-config and --save-config answer without a run: their status.
std::optional<int> responde_sin_ejecutar(const ejecucion& e) {
    const opciones& o = e.o;
    if (o.ayuda) {
        printf(traduce("Usage: %s [HOST OPTIONS]\n%s"), e.nombre, texto_ayuda);
        return estado_bien;
    }
    if (o.version) {
        printf("%s %s\n", e.nombre, version_brol);
        return estado_bien;
    }
    if (o.imprime_ajustes) {
        printf("%s", texto_ajustes(o.conf).c_str());
        return estado_bien;
    }
    if (o.escribe_ajustes) {
        std::string error;
        if (o.ajustes.empty())
            error = traduce("--save-config: HOME is not set: name a file with --config");
        if (!o.ajustes.empty() && guarda_ajustes(o.ajustes, o.conf, error)) {
            fprintf(stderr, traduce("%s: settings written to %s\n"), e.nombre, o.ajustes.c_str());
            return estado_bien;
        }
        return rechaza(e, error);
    }
    return std::nullopt;
}

// The outputs the options ask for, as sinks.
bool prepara_salidas(ejecucion& e, std::string& error) {
    const configuracion& c = e.o.conf;
    std::vector<std::unique_ptr<sumidero>>& salidas = e.salidas;
    if (!c.registro_teclas.empty()) {
        auto r = crea_registro_teclas(c.registro_teclas, c, error);
        if (!r) return error = "--record-keys: " + error, false;
        e.registro = r.get();
        salidas.push_back(std::move(r));
    }
    auto anade = [&](const char* opcion, std::unique_ptr<sumidero> s) {
        if (!s) return error = std::string(opcion) + ": " + error, false;
        salidas.push_back(std::move(s));
        return true;
    };
    if (!c.captura.empty() &&
        !anade("--capture", crea_captura(c.captura, c.captura_desde, c.captura_hasta, error)))
        return false;
    if (!c.grabacion.empty() &&
        !anade("--record", crea_grabacion(c.grabacion, c.captura_desde, c.captura_hasta, error,
                                          true, c.titulo)))
        return false;
    return c.wav.empty() || anade("--wav", crea_wav(c.wav, error));
}

// What a refused window's message adds.
bool sin_ventana_en_su_lugar(const ejecucion& e, std::string& error) {
    error += traduce("; run it headless instead: ") + std::string(e.nombre) +
             " --headless --frames N --capture DIR";
    return false;
}

void completa_sin_pantalla();

// The display, opened before any output is made, so that one that never answers leaves
// nothing behind; once open, its loss ends the run as a closed window does.
bool prepara_pantalla(ejecucion& e, std::string& error) {
    if (e.o.conf.sin_ventana) return true;
    if (!abre_pantalla(e.nombre, error)) return sin_ventana_en_su_lugar(e, error);
    al_perder_pantalla(completa_sin_pantalla);
    return true;
}

// The window or the headless runner.
bool crea_anfitrion(ejecucion& e, std::string& error) {
    if (e.o.conf.sin_ventana) {
        e.el_anfitrion = crea_sin_ventana();
        return true;
    }
    e.el_anfitrion = crea_ventana(e.o.conf, error);
    return e.el_anfitrion || sin_ventana_en_su_lugar(e, error);
}

// The machine on its host, the outputs taking its refreshes.
void arranca(ejecucion& e) {
    e.inicio = std::chrono::steady_clock::now();
    e.cpu_inicio = segundos_cpu();
    arranca_maquina(e.o.conf, e.el_anfitrion.get());
    dos().al_abrir = [&e](const char* fichero, int descriptor) {
        if (e.vigia.examina(fichero, descriptor) && e.registro)
            e.registro->anota_dato(fichero, huella_fichero(descriptor));
    };
    for (auto& s : e.salidas) registra_sumidero(s.get());
    // The inputs, in this order at each refresh: a signal stops the run, then the key
    // script's keys and mouse, then the host's; --record-keys hears what they changed.
    e.guion.emplace(e.o.conf.guion);
    registra_fuente(&e.senales);
    registra_fuente(&*e.guion);
    if (e.el_anfitrion) registra_fuente(e.el_anfitrion.get());
    if (e.registro) registra_oyente(e.registro);
    en_curso = &e;
    senales_en_marcha();
}

void corre_programa(ejecucion& e, void (*principal)()) {
    try {
        principal();
        e.del_programa = true;
    } catch (const fin_programa& fin) {
        e.estado = fin.estado;
        e.del_programa = fin.del_programa;
    } catch (const std::exception& ex) {
        fprintf(stderr, "%s: %s\n", e.nombre, ex.what());
        e.estado = estado_excepcion;
    }
    if (e.estado == estado_error)
        e.aviso = avisa_fichero_ausente(e.nombre, e.datos, dos().fichero_ausente,
                                        e.o.conf.eco && dos().linea_a_medias());
    const std::string& falta = e.vigia.ultima_falta();
    if (!falta.empty()) e.aviso = falta + (e.aviso.empty() ? "" : "\n" + e.aviso);
}

// The screen as the program left it, the sound up to the end of the run, then every output is
// finished; one that fails makes the run fail.
void completa_salidas(ejecucion& e) {
    if (e.registro) e.registro->anota_fin(la_maquina().refresco, e.estado, e.del_programa);
    if (e.del_programa && !reparte_ultimo_cuadro()) e.estado = estado_error;
    if (!reparte_sonido(vacia_altavoz()) || !completa_sumideros()) e.estado = estado_error;
}

// The display went away during the run: the outputs are finished as when the window closes.
void completa_sin_pantalla() {
    // Before the machine runs, nothing is under way to finish: what was made goes.
    if (!en_curso || !hay_maquina()) return borra_temporales();
    en_curso->estado = estado_error;
    en_curso->del_programa = false;
    completa_salidas(*en_curso);
}

void imprime_estadisticas(const ejecucion& e) {
    const maquina& m = la_maquina();
    double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - e.inicio).count();
    fprintf(stderr,
            "%s: refreshes %lld, frames presented %lld, virtual %.3f s, real %.3f s, "
            "cpu %.3f s\n",
            e.nombre, static_cast<long long>(m.refresco),
            static_cast<long long>(e.el_anfitrion ? e.el_anfitrion->mostrados() : 0),
            double(m.ahora) / 1e9, real, segundos_cpu() - e.cpu_inicio);
    std::string presentacion = e.el_anfitrion ? e.el_anfitrion->figuras_presentacion() : "";
    if (!presentacion.empty()) fprintf(stderr, "%s: %s\n", e.nombre, presentacion.c_str());
    figuras_sonido s = e.el_anfitrion ? e.el_anfitrion->sonido() : figuras_sonido{};
    if (s.medida && s.asentada)
        fprintf(stderr,
                "%s: sound queued %.1f to %.1f ms once settled (target %.1f ms), ratio %.4f, "
                "underruns %lld\n",
                e.nombre, s.minima_ms, s.maxima_ms, s.objetivo_ms, s.razon,
                static_cast<long long>(s.vacios));
    else if (s.medida)
        fprintf(stderr,
                "%s: sound queued, never settled at its target (%.1f ms), ratio %.4f, "
                "underruns %lld\n",
                e.nombre, s.objetivo_ms, s.razon, static_cast<long long>(s.vacios));
}

// A fatal stop (the program's error status, its message on the screen) is kept in view
// until the player closes it; then the machine and its host go.
void cierra(ejecucion& e, bool mensaje) {
    if (mensaje && e.el_anfitrion) e.el_anfitrion->espera_al_final(e.aviso);
    en_curso = nullptr;
    detiene_maquina();
    e.el_anfitrion.reset();
}

int ejecuta_pasos(int argc, char** argv, const char* nombre, void (*principal)()) {
    ejecucion e(nombre);
    e.argumentos.assign(argv + 1, argv + argc);
    std::string error;
    if (!lee_ordenes(argc, argv, e, error)) return rechaza(e, error);
    if (std::optional<int> estado = responde_sin_ejecutar(e)) return *estado;
    instala_senales();
    if (!prepara_pantalla(e, error)) return rechaza(e, error, false);
    // The outputs are checked against the run's inputs and each other and made before anything
    // runs, so that a bad one is refused at once, and before the data directory is entered:
    // their names are relative to where we started.
    e.datos = elige_datos(e.o.conf.datos);
    if (!comprueba_choques(e.o, e.datos.ruta, error)) return rechaza(e, error);
    if (!prepara_salidas(e, error)) return rechaza(e, error);
    if (!entra_en_datos(e.datos, error)) return rechaza(e, error);
    avisa_datos_distintos(e.nombre, e.o.conf.guion.datos);
    if (!crea_anfitrion(e, error)) return rechaza(e, error);
    arranca(e);
    corre_programa(e, principal);
    bool mensaje = e.del_programa && e.estado != estado_bien && e.o.conf.pantalla_final &&
                   vga().muestra_texto();
    completa_salidas(e);
    if (e.o.conf.estadisticas) imprime_estadisticas(e);
    cierra(e, mensaje);
    return e.estado;
}

}  // namespace

// The steps, then standard output: a write to it that failed fails the run.
int ejecuta(int argc, char** argv, const char* nombre, void (*principal)()) {
    int estado = ejecuta_pasos(argc, argv, nombre, principal);
    std::string error;
    if (vacia_salida_estandar(error)) return estado;
    fprintf(stderr, "%s: %s\n", nombre, error.c_str());
    return estado == estado_bien ? estado_error : estado;
}

}  // namespace pc
