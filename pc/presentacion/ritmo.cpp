// The pacer: each vsync's time is smoothed (a least-squares line through the vsyncs, then a
// slow tracking of it), so that a vsync measured a millisecond off changes nothing; the
// smoothed times, less an offset, fall on the machine's lattice of refresh ends, and a vsync
// shows the newest refresh ended by then. Successive vsyncs step along the lattice at the
// display's period: at 60 Hz the refreshes left out are as evenly spread as a sequence of
// whole steps can be. At a whole multiple of the machine's rate the offset keeps every vsync
// half a step away from a refresh's end, where a small error would show one twice and leave
// the next out.
// web/ritmo.js repeats this, operation for operation, in the same order.
#include "pc/presentacion/ritmo.h"

#include <algorithm>
#include <cmath>

#include "pc/nucleo/maquina.h"

namespace pc {

namespace {

const double periodo_maquina = double(ns_por_refresco_num) / double(ns_por_refresco_den);
// The tracking's gains once the least-squares gains have fallen to them: a vsync a
// millisecond off moves the smoothed time by some 2 microseconds.
constexpr double ganancia_fase = 1.0 / 512;
constexpr double ganancia_periodo = 2e-6;
// A vsync further than this share of a period from where it was due is an outlier, passed
// over; this many in a row mean the display changed, and its period is learnt afresh.
constexpr double desvio_maximo = 0.4;
constexpr int64_t desvios_seguidos = 3;
// How near the display's period must be to a whole fraction of the machine's (1/1 to 1/4) to
// be taken for one: roughly at the start, closely once the period is known.
constexpr double tolerancia_inicio = 0.02;
constexpr double tolerancia_fijado = 0.0006;
// While learning, the steps a vsync may take are those of a period this share of the
// machine's shorter than the one measured so far.
constexpr double holgura_inicio = 0.1;
constexpr int multiplo_maximo = 4;
// How near a whole number of refreshes a vsync's step must be to be taken for it.
constexpr double holgura_paso = 0.001;
// How much of a machine's period the offset moves at one vsync.
constexpr double deslizamiento = 0.02;

}  // namespace

void ritmo::sigue_maquina(int64_t refresco, int64_t fin_ns) {
    con_maquina_ = true;
    ancla_ = refresco;
    ancla_ns_ = fin_ns;
    if (vsyncs_ >= vsyncs_inicio)
        elige_desfase(suave_ + periodo_ + double(base_ns_ - ancla_ns_), false);
}

imagen_vsync ritmo::decide(int64_t vsync_ns, int64_t disponible) {
    if (vsyncs_ == 0) base_ns_ = vsync_ns;
    const double t = double(vsync_ns - base_ns_);
    filtra(t);
    if (!con_maquina_ || disponible < 0) return {};
    const double d = double(base_ns_ - ancla_ns_);
    if (variable_) {  // the display waits for the picture: the newest there is
        const int64_t k = std::max(disponible, ultimo_);
        return completa({k, k, 0, 0}, vsync_ns);
    }
    if (vsyncs_ < vsyncs_inicio) {
        // Learning the display: the newest refresh ended by the vsync as measured, no more
        // steps past the last than the rough period allows (a millisecond's error would
        // otherwise leave one out on a display a little faster than the machine).
        if (modo_ == modo_ritmo::mezcla) return completa(mezclada(t + d, disponible), vsync_ns);
        int64_t k = ancla_ + int64_t(std::floor((t + d) / periodo_maquina));
        const double pasos = std::max(1.0, std::ceil(periodo_ / periodo_maquina - holgura_inicio));
        if (ultimo_ >= 0) k = std::min(k, ultimo_ + int64_t(pasos));
        k = std::min(std::max(k, ultimo_), disponible);
        return completa({k, k, 0, 0}, vsync_ns);
    }
    const double tv = suave_ + d;
    if (vsyncs_ == vsyncs_inicio) elige_desfase(tv, true);
    if (vsyncs_ == vsyncs_fijado) {
        multiplo_ = cociente_multiplo(tolerancia_fijado);
        if (multiplo_ == 0) objetivo_ = 0;
    }
    const double paso = deslizamiento * periodo_maquina;
    if (desfase_ < objetivo_) {
        desfase_ = std::min(objetivo_, desfase_ + paso);
    } else {
        desfase_ = std::max(objetivo_, desfase_ - paso);
    }
    if (modo_ == modo_ritmo::mezcla && multiplo_ == 0)
        return completa(mezclada(tv, disponible), vsync_ns);
    return completa(exacta(tv, disponible), vsync_ns);
}

// The smoothed time and period, with the least-squares gains of a straight line through the
// vsyncs so far, down to the tracking's. While learning, each vsync is taken as the next.
void ritmo::filtra(double t) {
    if (vsyncs_ == 0) {
        suave_ = t;
        vsyncs_ = 1;
        return;
    }
    if (t <= suave_ && vsyncs_ == 1) return;
    if (vsyncs_ == 1) {
        periodo_ = t - suave_;
        suave_ = t;
        vsyncs_ = 2;
        return;
    }
    const bool aprendiendo = vsyncs_ < vsyncs_inicio;
    pasos_ = aprendiendo ? 1.0 : std::max(1.0, std::floor((t - suave_) / periodo_ + 0.5));
    const double prevista = suave_ + pasos_ * periodo_;
    const double error = t - prevista;
    if (!aprendiendo && std::fabs(error) > desvio_maximo * periodo_) {
        suave_ = prevista;
        if (++desvios_ >= desvios_seguidos) {
            desvios_ = 0;
            suave_ = t;
            vsyncs_ = 1;
        }
        return;
    }
    desvios_ = 0;
    ++vsyncs_;
    const double n = double(vsyncs_);
    const double a = std::max(2 * (2 * n - 1) / (n * (n + 1)), ganancia_fase);
    const double b = std::max(6 / (n * (n + 1)), ganancia_periodo);
    suave_ = prevista + a * error;
    periodo_ = periodo_ + b * error / pasos_;
}

// m when the display's period is within `tolerancia` of 1/m of the machine's; 0 otherwise.
int ritmo::cociente_multiplo(double tolerancia) const {
    const double r = periodo_ / periodo_maquina;
    for (int m = 1; m <= multiplo_maximo; ++m) {
        if (std::fabs(r * double(m) - 1) < tolerancia) return m;
    }
    return 0;
}

// The offset with which the vsync at smoothed time `tv` (relative to the anchor's end) goes
// on from the last refresh shown: to the next, half a step past its end. `continua` false
// (the machine's time set afresh) lets it go on from the newest instead, if that is later.
// Away from a multiple, the offset then slides to none: the newest finished refresh.
void ritmo::elige_desfase(double tv, bool continua) {
    const int m = vsyncs_ >= vsyncs_fijado ? multiplo_ : cociente_multiplo(tolerancia_inicio);
    const double ahora = std::floor(tv / periodo_maquina) - 1;
    double u = ultimo_ < 0 ? ahora : double(ultimo_ - ancla_);
    if (!continua) u = std::max(u, ahora);
    if (m == 0) {
        desfase_ = std::max(0.0, tv - (u + 1.5) * periodo_maquina);
        objetivo_ = 0;
        return;
    }
    const double celda = periodo_maquina / double(m);
    double y = (u + 1) * periodo_maquina + 0.5 * celda;
    if (tv < y) y -= std::ceil((y - tv) / celda) * celda;
    desfase_ = tv - y;
    objetivo_ = desfase_;
}

// The lattice's refresh, a step of one refresh too few or too many made floor(r) or ceil(r),
// r the machine's refreshes in the display periods since the last vsync: a smoothed time a
// little off, or the offset sliding, then neither leaves one out on a display faster than the
// machine nor shows one twice on one slower, and at a whole multiple every step is the same.
// Further off, the lattice is followed: the machine's time was set afresh.
imagen_vsync ritmo::exacta(double tv, int64_t disponible) {
    int64_t k = ancla_ + int64_t(std::floor((tv - desfase_) / periodo_maquina));
    if (ultimo_ >= 0) {
        const double r = periodo_ / periodo_maquina * pasos_;
        const int64_t corto = int64_t(std::floor(r + holgura_paso));
        const int64_t largo = int64_t(std::ceil(r - holgura_paso));
        if (k == ultimo_ + corto - 1) k = ultimo_ + corto;
        if (k == ultimo_ + largo + 1) k = ultimo_ + largo;
    }
    k = std::min(std::max(k, ultimo_), disponible);
    return {k, k, 0, 0};
}

// The two refreshes around the moment a refresh before the vsync, so that the later has
// ended by the vsync; weighed by where the moment falls between their ends.
imagen_vsync ritmo::mezclada(double tv, int64_t disponible) {
    const double x = tv / periodo_maquina - 1;
    const double f = std::floor(x);
    imagen_vsync r;
    r.primero = ancla_ + int64_t(f);
    r.segundo = r.primero + 1;
    r.peso = x - f;
    if (r.peso == 0) r.segundo = r.primero;
    if (r.segundo > disponible || r.segundo < ultimo_) {
        const int64_t k = std::min(std::max(r.primero, ultimo_), disponible);
        return {k, k, 0, 0};
    }
    return r;
}

imagen_vsync ritmo::completa(imagen_vsync r, int64_t vsync_ns) {
    if (r.segundo < 0) return {};
    ultimo_ = std::max(ultimo_, r.segundo);
    r.retraso_ns = double(vsync_ns - ancla_ns_) - double(r.segundo - ancla_) * periodo_maquina;
    return r;
}

}  // namespace pc
