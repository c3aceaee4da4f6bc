// A whole run of brol1 on a headless machine, watched refresh by refresh: the DAC and the
// frame buffer at each refresh, when the level begins, and keys pressed at refreshes counted
// from the start or from the level's first frame.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "brol1/brol1.h"
#include "pc/configuracion/opciones.h"
#include "pc/dos/dos.h"
#include "pc/equipo/equipo.h"
#include "pc/hardware/vga.h"
#include "pc/nucleo/maquina.h"

struct pulsacion {
    int64_t refresco;  // from the level's first refresh, or from the start if `absoluta`
    const char* tecla;
    bool pulsada;
    bool absoluta = false;
};

class Partida : public ::testing::Test {
  protected:
    std::map<int64_t, std::vector<uint8_t>> cuadros;  // the frame buffer, in mode 19
    std::map<int64_t, std::vector<uint8_t>> dacs;
    std::map<int64_t, std::string> textos;  // the characters of the text screen, in mode 3
    int64_t inicio_nivel = -1;   // the refresh at which the play loop's first frame began
    uint32_t vector_9_bios = 0;  // interrupt 9 as the machine starts
    uint32_t vector_9_al_final = 0;
    std::string salida;
    std::vector<uint8_t> paleta_brol1;  // the level's palette as the DAC shows it
    // Pictures the machine called unchanged though they differed from the one before.
    int cambios_no_dichos = 0;

    std::filesystem::path antes;

    void SetUp() override {
        antes = std::filesystem::current_path();
        std::filesystem::current_path(BROL_DATOS);
    }
    void TearDown() override {
        EXPECT_EQ(cambios_no_dichos, 0) << "a picture changed with nothing to say so";
        pc::detiene_maquina();
        std::filesystem::current_path(antes);
    }

    static uint32_t vector_9() {
        const uint8_t* v = &pc::la_maquina().memoria[0x24];
        return uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
    }
    std::vector<uint8_t> dac_en(int64_t k) const { return dacs.at(k); }

    // Runs brol1 until it ends or for `tras_nivel` refreshes of the level, pressing Enter at
    // once (it waits in the BIOS buffer for the title screen) and then the keys given.
    // `al_refrescar` may change the machine at each refresh. Returns the exit status (124 when
    // stopped here).
    int corre(const std::vector<pulsacion>& teclas, int64_t tras_nivel, pc::configuracion conf = {},
              std::function<void(int64_t)> al_refrescar = nullptr, bool con_enter = true) {
        cuadros.clear();
        dacs.clear();
        textos.clear();
        inicio_nivel = -1;
        std::vector<pulsacion> todas = teclas;
        if (con_enter) {
            todas.push_back({2, "enter", true, true});
            todas.push_back({4, "enter", false, true});
        }
        anfitrion_partida el_anfitrion(*this, todas, tras_nivel, al_refrescar);
        conf.eco = false;
        pc::arranca_maquina(conf, &el_anfitrion);
        pc::registra_fuente(&el_anfitrion);
        vector_9_bios = vector_9();
        int estado = 0;
        try {
            principal_brol1();
        } catch (const pc::fin_programa& fin) {
            estado = fin.estado;
        }
        vector_9_al_final = vector_9();
        salida = pc::dos().salida;
        return estado;
    }

    // Holds the keys from the level's refresh `desde` for `cuantos` refreshes of the level.
    int corre_con_teclas(const std::vector<const char*>& teclas, int64_t desde, int64_t cuantos) {
        std::vector<pulsacion> p;
        for (const char* t : teclas) p.push_back({desde, t, true});
        return corre(p, desde + cuantos);
    }

  private:
    class anfitrion_partida : public pc::anfitrion {
      public:
        anfitrion_partida(Partida& p, std::vector<pulsacion> teclas, int64_t tras_nivel,
                          std::function<void(int64_t)> al_refrescar)
            : p_(p),
              teclas_(std::move(teclas)),
              tras_nivel_(tras_nivel),
              al_refrescar_(std::move(al_refrescar)) {}

        bool recoge_eventos(std::vector<pc::tecla_anfitrion>& eventos) override {
            pc::maquina& m = pc::la_maquina();
            int64_t k = m.refresco;
            if (p_.inicio_nivel < 0 && vector_9() != p_.vector_9_bios) {
                p_.inicio_nivel = k;
                p_.paleta_brol1.assign(&pc::vga().dac[0][0], &pc::vga().dac[0][0] + 768);
            }
            std::vector<uint8_t> dac(&pc::vga().dac[0][0], &pc::vga().dac[0][0] + 768);
            p_.dacs[k] = dac;
            if (pc::vga().modo == 0x13) {
                p_.cuadros[k].assign(&m.memoria[pc::mapa::video],
                                     &m.memoria[pc::mapa::video] + 64000);
            } else {
                std::string& t = p_.textos[k];
                for (int i = 0; i < 80 * 25; ++i)
                    t += char(m.memoria[pc::mapa::texto + 2 * size_t(i)]);
            }
            if (p_.inicio_nivel >= 0 && k - p_.inicio_nivel >= tras_nivel_)
                throw pc::fin_programa{124};
            for (const pulsacion& t : teclas_) {
                int64_t cuando = t.absoluta             ? t.refresco
                                 : p_.inicio_nivel >= 0 ? p_.inicio_nivel + t.refresco
                                                        : -1;
                if (cuando != k) continue;
                uint8_t codigo;
                bool extendida;
                pc::busca_tecla(t.tecla, codigo, extendida);
                eventos.push_back({codigo, extendida, t.pulsada});
            }
            if (al_refrescar_) al_refrescar_(k);
            return true;
        }
        void sincroniza(int64_t) override {}

        // Every picture, to check the machine's word that one is the same as the last.
        bool quiere_cuadro(int64_t) const override { return true; }
        bool toma_cuadro(const pc::cuadro& c) override {
            std::vector<uint8_t> visto(c.indices, c.indices + size_t(c.ancho) * size_t(c.alto));
            visto.insert(visto.end(), &c.dac[0][0], &c.dac[0][0] + 768);
            if (!c.cambiado && visto != anterior_) ++p_.cambios_no_dichos;
            anterior_.swap(visto);
            return true;
        }

      private:
        std::vector<uint8_t> anterior_;
        Partida& p_;
        std::vector<pulsacion> teclas_;
        int64_t tras_nivel_;
        std::function<void(int64_t)> al_refrescar_;
    };
};
