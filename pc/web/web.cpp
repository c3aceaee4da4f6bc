#include "pc/web/web.h"

#include <emscripten.h>

#include <algorithm>

#include "pc/maquina.h"
#include "pc/ventana/escalado.h"

// The page side, one object for each running program: pc/web/anfitrion.js.
// clang-format off
EM_JS(int, web_toma_teclas, (int* destino, int maximo), {
    return anfitrion_web.toma_teclas(destino, maximo);
});
EM_JS(int, web_lee_raton, (int* destino), { return anfitrion_web.lee_raton(destino); });
EM_JS(int, web_visible, (), { return anfitrion_web.visible(); });
EM_JS(void, web_mide_lienzo, (int* destino), { anfitrion_web.mide_lienzo(destino); });
EM_JS(void, web_dibuja, (const uint32_t* pixeles, int ancho, int alto), {
    anfitrion_web.dibuja(pixeles, ancho, alto);
});
EM_JS(void, web_suena, (const int16_t* muestras, int n), { anfitrion_web.suena(muestras, n); });
EM_JS(void, web_refresco, (double refresco), { anfitrion_web.refresco = refresco; });
// clang-format on

namespace pc {

namespace {

class pagina final : public anfitrion {
  public:
    // Keys come packed: the scan code, 0x100 when extended, 0x200 when pressed.
    bool recoge_eventos(std::vector<tecla_host>& teclas) override {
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

    // The page's mouse, in the canvas's pixels, over where the last picture went.
    bool lee_raton(double& x, double& y, uint8_t& botones) override {
        int r[3];
        if (rect_.ancho <= 0 || !web_lee_raton(r)) return false;
        x = std::clamp(double(r[0] - rect_.x) / rect_.ancho, 0.0, 0.9999);
        y = std::clamp(double(r[1] - rect_.y) / rect_.alto, 0.0, 0.9999);
        botones = uint8_t(r[2]);
        return true;
    }

    bool quiere_cuadro(int64_t) const override { return web_visible(); }

    // Scaled as in the window, into a picture of the canvas's size in device pixels; the
    // colours are made as ImageData wants them, the bytes R, G, B, A.
    bool toma_cuadro(const cuadro& c) override {
        int tamano[2];
        web_mide_lienzo(tamano);
        int ancho = tamano[0], alto = tamano[1];
        if (ancho <= 0 || alto <= 0) return true;
        bool otro_tamano = ancho != ancho_ || alto != alto_;
        ++mostrados_;
        if (!otro_tamano && !c.cambiado) return true;  // a still screen costs nothing
        if (otro_tamano) {
            ancho_ = ancho, alto_ = alto;
            lienzo_.assign(size_t(ancho) * size_t(alto), 0xFF000000u);
            rect_ = rectangulo_4_3(ancho, alto);
        }
        tabla_rgba(c.dac, tabla_);
        escalador_.escala(c.indices, c.ancho, c.alto, tabla_,
                          lienzo_.data() + size_t(rect_.y) * size_t(ancho) + size_t(rect_.x), ancho,
                          rect_.ancho, rect_.alto);
        web_dibuja(lienzo_.data(), ancho, alto);
        return true;
    }

    int64_t mostrados() const override { return mostrados_; }

    bool quiere_sonido() const override { return true; }

    bool toma_sonido(const int16_t* muestras, size_t n) override {
        web_suena(muestras, int(n));
        return true;
    }

    void sincroniza(int64_t virtual_ns) override {
        web_refresco(double(la_maquina().refresco));
        double ahora = emscripten_get_now(), ms = double(virtual_ns) / 1e6;
        // On the first refresh, and when the page fell behind (a hidden tab), time starts anew.
        if (!en_marcha_ || ahora - (origen_ + ms) > 250) origen_ = ahora - ms, en_marcha_ = true;
        // Even a machine that runs behind gives the browser its turn at every refresh.
        emscripten_sleep(unsigned(std::max(0.0, origen_ + ms - ahora)));
    }

  private:
    escalador escalador_;
    uint32_t tabla_[256];
    std::vector<uint32_t> lienzo_;
    int64_t mostrados_ = 0;
    int ancho_ = 0, alto_ = 0;
    rectangulo rect_{0, 0, 0, 0};
    bool en_marcha_ = false;
    double origen_ = 0;  // the page's clock, in ms, when the machine's started
};

}  // namespace

std::unique_ptr<anfitrion> crea_web(const configuracion&, std::string&) {
    return std::make_unique<pagina>();
}

}  // namespace pc
