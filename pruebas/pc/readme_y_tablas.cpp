// The README tells the host options and the key names as the program's own tables have them:
// every one of the tables in the README, and nothing in the README that the tables lack.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "pc/configuracion/atajos.h"
#include "pc/configuracion/opciones.h"

namespace {

std::string readme() {
    std::ifstream f(BROL_README);
    std::ostringstream texto;
    texto << f.rdbuf();
    return texto.str();
}

// The `...` spans of a piece of the README, a span, an en dash and a span making a range.
struct span {
    std::string texto;
    bool hasta_siguiente;  // a range from this span to the next
};
std::vector<span> spans(const std::string& texto) {
    std::vector<span> r;
    for (size_t i = texto.find('`'); i != std::string::npos; i = texto.find('`', i)) {
        size_t fin = texto.find('`', i + 1);
        if (fin == std::string::npos) break;
        r.push_back({texto.substr(i + 1, fin - i - 1), texto.compare(fin + 1, 4, "–`") == 0});
        i = fin + 1;
    }
    return r;
}

template <class T>
void iguales(const std::set<T>& readme, const std::set<T>& tabla, const char* que) {
    for (const T& t : tabla) EXPECT_TRUE(readme.count(t)) << "the README lacks " << que << " " << t;
    for (const T& t : readme) EXPECT_TRUE(tabla.count(t)) << "the README has " << que << " " << t;
}

TEST(Readme, LaTablaDeOpcionesEsLaDelPrograma) {
    const std::string texto = readme();
    size_t desde = texto.find("\n## Host options\n");
    ASSERT_NE(desde, std::string::npos);
    size_t hasta = texto.find("\n## ", desde + 1);
    std::istringstream lineas(texto.substr(desde, hasta - desde));
    std::set<std::string> del_readme, de_la_tabla;
    for (std::string linea; std::getline(lineas, linea);) {
        if (linea.rfind("| `", 0) != 0) continue;
        for (const span& s : spans(linea.substr(0, linea.find('|', 1)))) del_readme.insert(s.texto);
    }
    for (const pc::opcion_host& o : pc::opciones_host())
        de_la_tabla.insert(o.nombre + (o.argumento ? std::string(" ") + o.argumento : ""));
    EXPECT_GE(del_readme.size(), 19u);
    iguales(del_readme, de_la_tabla, "the option");
}

TEST(Readme, LasTeclasSonLasDeLaTabla) {
    const std::string texto = readme();
    size_t desde = texto.find("`KEY` is one of");
    ASSERT_NE(desde, std::string::npos);
    size_t hasta = texto.find(", in any case.", desde);
    ASSERT_NE(hasta, std::string::npos);
    std::vector<span> nombres = spans(texto.substr(desde + 5, hasta - desde - 5));
    const auto teclas = pc::teclas_pc();
    auto lugar = [&](const std::string& n) {
        const pc::tecla_pc* t = pc::busca_tecla_pc(n);
        return t ? size_t(t - teclas.data()) : teclas.size();
    };
    std::set<std::string> del_readme, de_la_tabla;
    for (size_t i = 0; i < nombres.size(); ++i) {
        // A range is the table's keys from its first to its last.
        if (nombres[i].hasta_siguiente && i + 1 < nombres.size()) {
            size_t a = lugar(nombres[i].texto), b = lugar(nombres[i + 1].texto);
            ASSERT_LT(a, b) << nombres[i].texto << "–" << nombres[i + 1].texto;
            ASSERT_LT(b, teclas.size()) << nombres[i + 1].texto;
            for (size_t k = a; k <= b; ++k) del_readme.insert(teclas[k].nombre);
            ++i;
        } else {
            del_readme.insert(nombres[i].texto);
        }
    }
    for (const pc::tecla_pc& t : teclas) de_la_tabla.insert(t.nombre);
    iguales(del_readme, de_la_tabla, "the key");
}

// The README's rows of the window's keys name each hotkey of the table once, "held" for a
// key to hold: "| the window, Ctrl+Shift+F5 or Ctrl+Alt+F5 | ...".
TEST(Readme, LosAtajosSonLosDeLaTabla) {
    const std::string texto = readme();
    size_t desde = texto.find("\n## Keys\n");
    ASSERT_NE(desde, std::string::npos);
    std::istringstream lineas(texto.substr(desde, texto.find("\n## ", desde + 1) - desde));
    const std::string prefijo = "| the window, ";
    std::set<std::string> del_readme, de_la_tabla;
    for (std::string linea; std::getline(lineas, linea);) {
        if (linea.rfind(prefijo, 0) != 0) continue;
        std::string teclas = linea.substr(prefijo.size(), linea.find(" |", 1) - prefijo.size());
        for (size_t i = 0; i <= teclas.size();) {
            size_t fin = std::min(teclas.find(" or ", i), teclas.size());
            EXPECT_TRUE(del_readme.insert(teclas.substr(i, fin - i)).second) << linea;
            i = fin + 4;
        }
    }
    for (const pc::atajo& a : pc::atajos())
        de_la_tabla.insert(pc::nombre_atajo(a) + (a.mantenida ? " held" : ""));
    iguales(del_readme, de_la_tabla, "the hotkey");
}

// A key with more modifiers held than a hotkey needs is still that hotkey; of two that match,
// the one that needs more.
TEST(Atajos, CadaTeclaSuAccion) {
    using pc::accion_atajo, pc::tecla_atajo;
    const uint8_t ctrl = pc::con_ctrl, alt = pc::con_alt, mayusculas = pc::con_mayusculas;
    struct caso {
        tecla_atajo tecla;
        uint8_t modificadores;
        int accion;  // -1: the program's key
    } casos[] = {
        {tecla_atajo::f5, ctrl, int(accion_atajo::foto)},
        {tecla_atajo::f5, uint8_t(ctrl | alt), int(accion_atajo::gif)},
        {tecla_atajo::f5, uint8_t(ctrl | mayusculas), int(accion_atajo::gif)},
        {tecla_atajo::f5, uint8_t(ctrl | alt | mayusculas), int(accion_atajo::gif)},
        {tecla_atajo::f5, 0, -1},
        {tecla_atajo::f5, alt, -1},
        {tecla_atajo::f6, uint8_t(ctrl | alt), int(accion_atajo::wav)},
        {tecla_atajo::pausa, 0, int(accion_atajo::pausa)},
        {tecla_atajo::pausa, ctrl, int(accion_atajo::pausa)},
        {tecla_atajo::f12, 0, -1},
        {tecla_atajo::f12, uint8_t(alt | ctrl), int(accion_atajo::rapido)},
        {tecla_atajo::f8, ctrl, int(accion_atajo::silencio)},
        {tecla_atajo::intro, 0, -1},
        {tecla_atajo::f11, 0, int(accion_atajo::cifras)},
        {tecla_atajo::f11, ctrl, int(accion_atajo::cifras)},
        {tecla_atajo::intro, alt, int(accion_atajo::pantalla_completa)},
    };
    for (const caso& c : casos) {
        const pc::atajo* a = pc::busca_atajo(c.tecla, c.modificadores);
        EXPECT_EQ(a ? int(a->accion) : -1, c.accion)
            << int(c.tecla) << " with modifiers " << int(c.modificadores);
    }
}

}  // namespace
