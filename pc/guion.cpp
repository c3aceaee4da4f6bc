// Key scripts: one event a line, "REFRESH KEY down|up", "REFRESH mouse X Y" (a move, in the
// mouse driver's coordinates) or "REFRESH lbutton|rbutton|mbutton down|up"; '#' to the end
// of a line is a comment.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "pc/opciones.h"

namespace pc {

namespace {

struct nombre_tecla {
    const char* nombre;
    uint8_t codigo;
    bool extendida;
};

// Scan codes of set 1; the cursor block's keys come after the 0xE0 prefix.
constexpr nombre_tecla teclas[] = {
    {"esc", 0x01, false},  {"enter", 0x1C, false},     {"space", 0x39, false},
    {"tab", 0x0F, false},  {"backspace", 0x0E, false}, {"up", 0x48, true},
    {"down", 0x50, true},  {"left", 0x4B, true},       {"right", 0x4D, true},
    {"kp8", 0x48, false},  {"kp2", 0x50, false},       {"kp4", 0x4B, false},
    {"kp6", 0x4D, false},  {"home", 0x47, true},       {"end", 0x4F, true},
    {"pgup", 0x49, true},  {"pgdn", 0x51, true},       {"ins", 0x52, true},
    {"del", 0x53, true},   {"f1", 0x3B, false},        {"f2", 0x3C, false},
    {"f3", 0x3D, false},   {"f4", 0x3E, false},        {"f5", 0x3F, false},
    {"f6", 0x40, false},   {"f7", 0x41, false},        {"f8", 0x42, false},
    {"f9", 0x43, false},   {"f10", 0x44, false},       {"f11", 0x57, false},
    {"f12", 0x58, false},  {"lshift", 0x2A, false},    {"rshift", 0x36, false},
    {"ctrl", 0x1D, false}, {"alt", 0x38, false},
};

constexpr char letras[] = "qwertyuiopasdfghjklzxcvbnm";
constexpr uint8_t codigos_letras[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                      0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                      0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};

}  // namespace

bool busca_tecla(const std::string& nombre, uint8_t& codigo, bool& extendida) {
    std::string n = nombre;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    extendida = false;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        codigo = codigos_letras[strchr(letras, n[0]) - letras];
        return true;
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        codigo = n[0] == '0' ? 0x0B : uint8_t(0x02 + (n[0] - '1'));
        return true;
    }
    for (const nombre_tecla& t : teclas) {
        if (n == t.nombre) {
            codigo = t.codigo;
            extendida = t.extendida;
            return true;
        }
    }
    return false;
}

bool lee_guion(const std::string& texto, const std::string& nombre,
               std::vector<evento_tecla>& eventos, std::string& error,
               std::vector<evento_raton>* raton) {
    std::istringstream lineas(texto);
    std::string linea;
    for (int numero = 1; std::getline(lineas, linea); ++numero) {
        auto falla = [&](const std::string& que) {
            error = nombre + ":" + std::to_string(numero) + ": " + que;
            return false;
        };
        size_t comentario = linea.find('#');
        if (comentario != std::string::npos) linea.resize(comentario);
        std::istringstream campos(linea);
        std::string refresco, tecla, accion, sobra;
        if (!(campos >> refresco)) continue;  // blank
        if (!(campos >> tecla >> accion))
            return falla("expected 'REFRESH KEY down|up', got '" + linea + "'");
        if (refresco.find_first_not_of("0123456789") != std::string::npos || refresco.size() > 15)
            return falla("'" + refresco + "' is not a refresh number");
        int64_t cuando = std::stoll(refresco);
        if (tecla == "mouse") {
            std::string y;
            if (!(campos >> y) || accion.find_first_not_of("0123456789") != std::string::npos ||
                y.find_first_not_of("0123456789") != std::string::npos || accion.size() > 4 ||
                y.size() > 4)
                return falla("expected 'REFRESH mouse X Y', got '" + linea + "'");
            if (campos >> sobra) return falla("unexpected '" + sobra + "' after the position");
            if (raton) raton->push_back({cuando, true, std::stoi(accion), std::stoi(y), 0, false});
            continue;
        }
        if (campos >> sobra) return falla("unexpected '" + sobra + "' after the action");
        bool pulsada;
        if (accion == "down")
            pulsada = true;
        else if (accion == "up")
            pulsada = false;
        else
            return falla("the action must be 'down' or 'up', not '" + accion + "'");
        static const char* const botones[3] = {"lbutton", "rbutton", "mbutton"};
        const char* const* boton = std::find(botones, botones + 3, tecla);
        if (boton != botones + 3) {
            if (raton) raton->push_back({cuando, false, 0, 0, int(boton - botones), pulsada});
            continue;
        }
        evento_tecla e{};
        e.refresco = cuando;
        e.pulsada = pulsada;
        if (!busca_tecla(tecla, e.codigo, e.extendida)) return falla("unknown key '" + tecla + "'");
        eventos.push_back(e);
    }
    std::stable_sort(
        eventos.begin(), eventos.end(),
        [](const evento_tecla& a, const evento_tecla& b) { return a.refresco < b.refresco; });
    if (raton)
        std::stable_sort(
            raton->begin(), raton->end(),
            [](const evento_raton& a, const evento_raton& b) { return a.refresco < b.refresco; });
    return true;
}

}  // namespace pc
