// What each of the display's vsyncs shows of the machine's refreshes, for the page: the
// window's pacer (pc/presentacion/ritmo.cpp) operation for operation, in the same order, so
// that both decide alike to the last bit. Times are whole nanoseconds of the host's clock in
// plain numbers (exact below 2^53, some 104 days); refreshes are numbered as the machine does.

// The machine's refresh period, in nanoseconds.
export const periodo_maquina = 14368000000 / 1007;
const ganancia_fase = 1 / 512;
const ganancia_periodo = 2e-6;
const desvio_maximo = 0.4;
const desvios_seguidos = 3;
const tolerancia_inicio = 0.02;
const tolerancia_fijado = 0.0006;
const holgura_inicio = 0.1;
const multiplo_maximo = 4;
const holgura_paso = 0.001;
const deslizamiento = 0.02;

const vsyncs_inicio = 16;
const vsyncs_fijado = 128;

// mezcla false: the newest ended refresh at each vsync, those left out evenly spread; true:
// the two around the vsync's moment a refresh before, mixed by phase. variable: a display of
// variable refresh, which shows each picture as it is presented.
export class ritmo {
    constructor(mezcla, variable = false) {
        this.mezcla = mezcla;
        this.variable = variable;
        this.con_maquina = false;
        this.ancla = 0;
        this.ancla_ns = 0;
        this.vsyncs = 0;
        this.base_ns = 0;
        this.suave = 0;
        this.periodo = 0;
        this.pasos = 1;
        this.desvios = 0;
        this.desfase = 0;
        this.objetivo = 0;
        this.multiplo = 0;
        this.ultimo = -1;
    }

    // Refresh `refresco` ends at host time `fin_ns`, each later one a machine's period after.
    sigue_maquina(refresco, fin_ns) {
        this.con_maquina = true;
        this.ancla = refresco;
        this.ancla_ns = fin_ns;
        if (this.vsyncs >= vsyncs_inicio) {
            this.elige_desfase(this.suave + this.periodo + (this.base_ns - this.ancla_ns), false);
        }
    }

    // What the vsync at host time `vsync_ns` shows, the newest picture held being
    // `disponible`: {primero, segundo, peso, retraso_ns}, primero -1 when nothing yet.
    decide(vsync_ns, disponible) {
        if (this.vsyncs === 0) this.base_ns = vsync_ns;
        const t = vsync_ns - this.base_ns;
        this.filtra(t);
        if (!this.con_maquina || disponible < 0) return imagen(-1, -1, 0);
        const d = this.base_ns - this.ancla_ns;
        if (this.variable) {
            const k = Math.max(disponible, this.ultimo);
            return this.termina(imagen(k, k, 0), vsync_ns);
        }
        if (this.vsyncs < vsyncs_inicio) {
            if (this.mezcla) return this.termina(this.mezclada(t + d, disponible), vsync_ns);
            let k = this.ancla + Math.floor((t + d) / periodo_maquina);
            const pasos = Math.max(1, Math.ceil(this.periodo / periodo_maquina - holgura_inicio));
            if (this.ultimo >= 0) k = Math.min(k, this.ultimo + pasos);
            k = Math.min(Math.max(k, this.ultimo), disponible);
            return this.termina(imagen(k, k, 0), vsync_ns);
        }
        const tv = this.suave + d;
        if (this.vsyncs === vsyncs_inicio) this.elige_desfase(tv, true);
        if (this.vsyncs === vsyncs_fijado) {
            this.multiplo = this.cociente_multiplo(tolerancia_fijado);
            if (this.multiplo === 0) this.objetivo = 0;
        }
        const paso = deslizamiento * periodo_maquina;
        if (this.desfase < this.objetivo) {
            this.desfase = Math.min(this.objetivo, this.desfase + paso);
        } else {
            this.desfase = Math.max(this.objetivo, this.desfase - paso);
        }
        if (this.mezcla && this.multiplo === 0) {
            return this.termina(this.mezclada(tv, disponible), vsync_ns);
        }
        return this.termina(this.exacta(tv, disponible), vsync_ns);
    }

    filtra(t) {
        if (this.vsyncs === 0) {
            this.suave = t;
            this.vsyncs = 1;
            return;
        }
        if (t <= this.suave && this.vsyncs === 1) return;
        if (this.vsyncs === 1) {
            this.periodo = t - this.suave;
            this.suave = t;
            this.vsyncs = 2;
            return;
        }
        const aprendiendo = this.vsyncs < vsyncs_inicio;
        this.pasos =
            aprendiendo ? 1 : Math.max(1, Math.floor((t - this.suave) / this.periodo + 0.5));
        const prevista = this.suave + this.pasos * this.periodo;
        const error = t - prevista;
        if (!aprendiendo && Math.abs(error) > desvio_maximo * this.periodo) {
            this.suave = prevista;
            if (++this.desvios >= desvios_seguidos) {
                this.desvios = 0;
                this.suave = t;
                this.vsyncs = 1;
            }
            return;
        }
        this.desvios = 0;
        ++this.vsyncs;
        const n = this.vsyncs;
        const a = Math.max((2 * (2 * n - 1)) / (n * (n + 1)), ganancia_fase);
        const b = Math.max(6 / (n * (n + 1)), ganancia_periodo);
        this.suave = prevista + a * error;
        this.periodo = this.periodo + (b * error) / this.pasos;
    }

    cociente_multiplo(tolerancia) {
        const r = this.periodo / periodo_maquina;
        for (let m = 1; m <= multiplo_maximo; ++m) {
            if (Math.abs(r * m - 1) < tolerancia) return m;
        }
        return 0;
    }

    elige_desfase(tv, continua) {
        const m = this.vsyncs >= vsyncs_fijado ? this.multiplo
                                               : this.cociente_multiplo(tolerancia_inicio);
        const ahora = Math.floor(tv / periodo_maquina) - 1;
        let u = this.ultimo < 0 ? ahora : this.ultimo - this.ancla;
        if (!continua) u = Math.max(u, ahora);
        if (m === 0) {
            this.desfase = Math.max(0, tv - (u + 1.5) * periodo_maquina);
            this.objetivo = 0;
            return;
        }
        const celda = periodo_maquina / m;
        let y = (u + 1) * periodo_maquina + 0.5 * celda;
        if (tv < y) y -= Math.ceil((y - tv) / celda) * celda;
        this.desfase = tv - y;
        this.objetivo = this.desfase;
    }

    exacta(tv, disponible) {
        let k = this.ancla + Math.floor((tv - this.desfase) / periodo_maquina);
        if (this.ultimo >= 0) {
            const r = (this.periodo / periodo_maquina) * this.pasos;
            const corto = Math.floor(r + holgura_paso);
            const largo = Math.ceil(r - holgura_paso);
            if (k === this.ultimo + corto - 1) k = this.ultimo + corto;
            if (k === this.ultimo + largo + 1) k = this.ultimo + largo;
        }
        k = Math.min(Math.max(k, this.ultimo), disponible);
        return imagen(k, k, 0);
    }

    mezclada(tv, disponible) {
        const x = tv / periodo_maquina - 1;
        const f = Math.floor(x);
        const r = imagen(this.ancla + f, this.ancla + f + 1, x - f);
        if (r.peso === 0) r.segundo = r.primero;
        if (r.segundo > disponible || r.segundo < this.ultimo) {
            const k = Math.min(Math.max(r.primero, this.ultimo), disponible);
            return imagen(k, k, 0);
        }
        return r;
    }

    termina(r, vsync_ns) {
        if (r.segundo < 0) return imagen(-1, -1, 0);
        this.ultimo = Math.max(this.ultimo, r.segundo);
        r.retraso_ns = vsync_ns - this.ancla_ns - (r.segundo - this.ancla) * periodo_maquina;
        return r;
    }

    // The display's period as learnt from the vsyncs (0 until two are seen).
    periodo_pantalla_ns() {
        return this.periodo;
    }
}

function imagen(primero, segundo, peso) {
    return {primero, segundo, peso, retraso_ns: 0};
}
