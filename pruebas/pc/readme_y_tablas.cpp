// The README tells the host options and the key names as the program's own tables have them:
// every one of the tables in the README, and nothing in the README that the tables lack.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

}  // namespace
