// The page's backend: pictures to the drawing worker, the page's input, the browser's clock.
#include "pc/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/nucleo/cuadro_propio.h"
#include "pc/nucleo/ritmo_real.h"

// The page side, one object for each running program, in the page's worker:
// pc/web/anfitrion.js.
// clang-format off
EM_JS(int, web_toma_teclas, (int* destino, int maximo), {
    return anfitrion_web.toma_teclas(destino, maximo);
});
EM_JS(int, web_lee_raton, (double* destino), { return anfitrion_web.lee_raton(destino); });
EM_JS(int, web_quiere_cuadro, (double refresco), {
    return anfitrion_web.quiere_cuadro(refresco);
});
EM_JS(void, web_dibuja, (const uint32_t* pixeles, int ancho, int alto, double refresco), {
    anfitrion_web.dibuja(pixeles, ancho, alto, refresco);
});
EM_JS(void, web_suena, (const int16_t* muestras, int n), { anfitrion_web.suena(muestras, n); });
EM_JS(int, web_rapido, (), { return anfitrion_web.rapido; });
EM_JS(void, web_termina_refresco, (double fin_ms, int a_tiempo), {
    anfitrion_web.termina_refresco(fin_ms, a_tiempo);
});
// clang-format on

namespace pc {

namespace {

class pagina final : public anfitrion {
  public:
    // Keys come packed: the scan code, 0x100 when extended, 0x200 when pressed.
    bool recoge_eventos(std::vector<tecla_anfitrion>& teclas) override {
        int eventos[64];
        int n;
        do {
            n = web_toma_teclas(eventos, 64);
            for (int i = 0; i < n; ++i)
                teclas.push_back({uint8_t(eventos[i] & 0xFF), (eventos[i] & 0x100) != 0,
                                  (eventos[i] & 0x200) != 0});
        } while (n == 64);
        return n >= 0;  // the page asked the program to stop
    }

    // The page's mouse over the canvas, which shows the picture and nothing else.
    bool lee_raton(double& x, double& y, uint8_t& botones) override {
        double r[3];
        if (!web_lee_raton(r)) return false;
        x = std::clamp(r[0], 0.0, 0.9999);
        y = std::clamp(r[1], 0.0, 0.9999);
        botones = uint8_t(r[2]);
        return true;
    }

    // Nothing is drawn while the page is hidden; the page also learns the refresh number.
    bool quiere_cuadro(int64_t k) const override { return web_quiere_cuadro(double(k)); }

    // The picture at its own size, in the colours ImageData and WebGL take (the bytes R, G,
    // B, A); the browser scales it. A still screen costs nothing, even one that a program
    // draws again the same.
    bool toma_cuadro(const cuadro& c) override {
        ++mostrados_;
        if (!c.cambiado && !atrasado_) return true;
        // Fast forward sends some 50 pictures a second, not every refresh.
        double ahora = emscripten_get_now();
        atrasado_ = rapido_ && ahora - enviado_ms_ < 20;
        if (atrasado_) return true;
        if (dibujado_.igual(c)) return true;
        enviado_ms_ = ahora;
        dibujado_.copia(c);
        tabla_pixeles(c.dac, formato_rgba, tabla_);
        pixeles_.resize(dibujado_.indices.size());
        for (size_t i = 0; i < pixeles_.size(); ++i) pixeles_[i] = tabla_[c.indices[i]];
        web_dibuja(pixeles_.data(), c.ancho, c.alto, double(c.refresco));
        return true;
    }

    int64_t mostrados() const override { return mostrados_; }

    bool quiere_sonido() const override { return true; }

    bool toma_sonido(const int16_t* muestras, size_t n) override {
        web_suena(muestras, int(n));
        return true;
    }

    void sincroniza(int64_t virtual_ns) override {
        int64_t ahora_ns = int64_t(emscripten_get_now() * 1e6);
        // Fast forward, while the page holds it: flat out, the worker's turn some 50 times a
        // second.
        bool rapido = web_rapido() != 0;
        // The drawing shows the newest picture while the machine runs flat out.
        if (rapido && !rapido_) web_termina_refresco(-1, 0);
        rapido_ = rapido;
        if (rapido_) {
            ritmo_.reinicia();
            if (ahora_ns - turno_ns_ < 20'000'000) return;
            turno_ns_ = ahora_ns;
            return emscripten_sleep(0);
        }
        // Even a machine that runs behind gives the worker its turn at every refresh, for
        // the page's messages and for the canvas to show what was drawn.
        // The refresh is due on the host at the end of the wait, or was, if it came late: the
        // drawing paces its frames by that.
        int64_t espera = ritmo_.espera(virtual_ns, ahora_ns);
        web_termina_refresco(double(ahora_ns + espera) / 1e6, espera > 0);
        emscripten_sleep(unsigned(espera / 1000000));
    }

  private:
    cuadro_propio dibujado_;  // the last picture drawn
    uint32_t tabla_[256];
    std::vector<uint32_t> pixeles_;
    int64_t mostrados_ = 0;
    ritmo_real ritmo_;
    bool rapido_ = false;    // fast forward
    bool atrasado_ = false;  // a picture fast forward did not send
    double enviado_ms_ = 0;  // when the last picture was sent
    int64_t turno_ns_ = 0;   // when the worker last had its turn in fast forward
};

}  // namespace

std::unique_ptr<anfitrion> crea_web(const configuracion&, std::string&) {
    return std::make_unique<pagina>();
}

}  // namespace pc
