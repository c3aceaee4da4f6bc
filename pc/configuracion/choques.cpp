// Outputs never over inputs, nor over each other: each file compared by device and inode
// where it exists, by its resolved path where it does not.
#include "pc/configuracion/choques.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "pc/fichero_salida.h"
#include "pc/idioma.h"

namespace pc {

namespace {

// The absolute form of `ruta` with the links of the part that exists resolved, and the `.`
// and `..` of the rest taken as written: two names of one place give one path.
std::string ruta_resuelta(const std::string& ruta) {
    const std::string absoluta = ruta_absoluta(ruta);
    std::string r;  // resolved so far, without a trailing '/'
    for (size_t i = 0; i < absoluta.size();) {
        size_t fin = std::min(absoluta.find('/', i), absoluta.size());
        std::string parte = absoluta.substr(i, fin - i);
        i = fin + 1;
        if (parte.empty() || parte == ".") continue;
        if (parte == "..") {
            r.resize(r.rfind('/') == std::string::npos ? 0 : r.rfind('/'));
            continue;
        }
        r += "/" + parte;
        // Past the first part that is missing, nothing resolves, and the rest stays as written.
        char real[PATH_MAX];
        if (realpath(r.c_str(), real)) r = std::string(real) == "/" ? "" : real;
    }
    return r.empty() ? "/" : r;
}

struct fichero {
    std::string nombre;  // for the message: "--record a.gif", "the key script, --keys k"
    std::string opcion;  // an output's option, "--record"
    std::string ruta;    // resolved
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
};

fichero describe(std::string nombre, std::string opcion, const std::string& ruta) {
    fichero f{std::move(nombre), std::move(opcion), ruta_resuelta(ruta)};
    struct stat st;
    if (stat(ruta.c_str(), &st) == 0) {
        f.existe = true;
        f.dispositivo = st.st_dev;
        f.nodo = st.st_ino;
    }
    return f;
}

bool mismo(const fichero& a, const fichero& b) {
    return (a.existe && b.existe && a.dispositivo == b.dispositivo && a.nodo == b.nodo) ||
           a.ruta == b.ruta;
}

bool dentro(const fichero& f, const fichero& carpeta) {
    return f.ruta.size() > carpeta.ruta.size() && f.ruta.rfind(carpeta.ruta + "/", 0) == 0;
}

// A name that a capture writes: the refresh's number, six digits or more, and .png.
bool nombre_de_captura(const std::string& ruta) {
    std::string nombre = ruta.substr(ruta.rfind('/') + 1);
    size_t cifras = nombre.find_first_not_of("0123456789");
    return cifras >= 6 && cifras != std::string::npos && nombre.substr(cifras) == ".png";
}

// The regular files directly in the data directory, which the program may open.
void anade_datos(const std::string& datos, std::vector<fichero>& entradas) {
    DIR* d = opendir(datos.c_str());
    if (!d) return;
    const std::string absoluta = ruta_resuelta(datos);
    while (const dirent* e = readdir(d)) {
        std::string nombre = e->d_name;
        if (nombre == "." || nombre == "..") continue;
        std::string ruta = datos + "/" + nombre;
        struct stat st;
        if (stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        entradas.push_back(
            describe(nombre + traduce(", a file of the data directory ") + absoluta, "", ruta));
    }
    closedir(d);
}

}  // namespace

bool comprueba_choques(const opciones& o, const std::string& datos, std::string& error) {
    const configuracion& c = o.conf;
    std::vector<fichero> entradas, salidas;
    anade_datos(datos, entradas);
    if (!o.guion.empty())
        entradas.push_back(describe(traduce("the key script, --keys ") + o.guion, "", o.guion));
    if (!o.ajustes.empty())
        entradas.push_back(describe(traduce("the settings file, ") + o.ajustes, "", o.ajustes));
    const std::pair<const char*, const std::string*> opciones_salida[] = {
        {"--capture", &c.captura},
        {"--record", &c.grabacion},
        {"--wav", &c.wav},
        {"--record-keys", &c.registro_teclas}};
    for (const auto& [opcion, ruta] : opciones_salida)
        if (!ruta->empty()) salidas.push_back(describe(opcion + (" " + *ruta), opcion, *ruta));
    const bool con_capturas = !c.captura.empty();  // then the first output is its folder

    for (size_t i = 0; i < salidas.size(); ++i) {
        const fichero& s = salidas[i];
        bool carpeta = con_capturas && i == 0;
        for (const fichero& e : entradas)
            if (mismo(s, e) || (carpeta && dentro(e, s) && nombre_de_captura(e.ruta)))
                return error = s.nombre + traduce(" would write over ") + e.nombre, false;
        for (size_t j = i + 1; j < salidas.size(); ++j) {
            const fichero& t = salidas[j];
            if (mismo(s, t))
                return error = s.opcion + traduce(" and ") + t.opcion +
                               traduce(" name the same file: ") +
                               s.nombre.substr(s.opcion.size() + 1) + traduce(" and ") +
                               t.nombre.substr(t.opcion.size() + 1),
                       false;
            if (carpeta && dentro(t, s))
                return error = t.nombre + traduce(" lies in ") + s.nombre +
                               traduce(", the captures' folder, whose files are the captures'"),
                       false;
        }
    }
    return true;
}

}  // namespace pc
