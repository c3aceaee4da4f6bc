// What each of the display's vsyncs shows of the machine's refreshes, for the page: the
// window's pacer (pc/presentacion/ritmo.cpp) operation for operation, in the same order, so
// that both decide alike to the last bit. Times are whole nanoseconds of the host's clock in
// plain numbers (exact below 2^53, some 104 days); refreshes are numbered as the machine does.

const periodoMaquina = 14368000000 / 1007;
const gananciaFase = 1 / 512;
const gananciaPeriodo = 2e-6;
const desvioMaximo = 0.4;
const desviosSeguidos = 3;
const toleranciaInicio = 0.02;
const toleranciaFijado = 0.0006;
const holguraInicio = 0.1;
const multiploMaximo = 4;
const holguraPaso = 0.001;
const deslizamiento = 0.02;

const vsyncsInicio = 16;
const vsyncsFijado = 128;

// mezcla false: the newest ended refresh at each vsync, those left out evenly spread; true:
// the two around the vsync's moment a refresh before, mixed by phase. variable: a display of
// variable refresh, which shows each picture as it is presented.
export class Ritmo {
    constructor(mezcla, variable = false) {
        this.mezcla = mezcla;
        this.variable = variable;
        this.conMaquina = false;
        this.ancla = 0;
        this.anclaNs = 0;
        this.vsyncs = 0;
        this.baseNs = 0;
        this.suave = 0;
        this.periodo = 0;
        this.pasos = 1;
        this.desvios = 0;
        this.desfase = 0;
        this.objetivo = 0;
        this.multiplo = 0;
        this.ultimo = -1;
    }

    // Refresh `refresco` ends at host time `finNs`, each later one a machine's period after.
    sigueMaquina(refresco, finNs) {
        this.conMaquina = true;
        this.ancla = refresco;
        this.anclaNs = finNs;
        if (this.vsyncs >= vsyncsInicio) {
            this.eligeDesfase(this.suave + this.periodo + (this.baseNs - this.anclaNs), false);
        }
    }

    // What the vsync at host time `vsyncNs` shows, the newest picture held being
    // `disponible`: {primero, segundo, peso, retrasoNs}, primero -1 when nothing yet.
    decide(vsyncNs, disponible) {
        if (this.vsyncs === 0) this.baseNs = vsyncNs;
        const t = vsyncNs - this.baseNs;
        this.filtra(t);
        if (!this.conMaquina || disponible < 0) return imagen(-1, -1, 0);
        const d = this.baseNs - this.anclaNs;
        if (this.variable) {
            const k = Math.max(disponible, this.ultimo);
            return this.termina(imagen(k, k, 0), vsyncNs);
        }
        if (this.vsyncs < vsyncsInicio) {
            if (this.mezcla) return this.termina(this.mezclada(t + d, disponible), vsyncNs);
            let k = this.ancla + Math.floor((t + d) / periodoMaquina);
            const pasos = Math.max(1, Math.ceil(this.periodo / periodoMaquina - holguraInicio));
            if (this.ultimo >= 0) k = Math.min(k, this.ultimo + pasos);
            k = Math.min(Math.max(k, this.ultimo), disponible);
            return this.termina(imagen(k, k, 0), vsyncNs);
        }
        const tv = this.suave + d;
        if (this.vsyncs === vsyncsInicio) this.eligeDesfase(tv, true);
        if (this.vsyncs === vsyncsFijado) {
            this.multiplo = this.cocienteMultiplo(toleranciaFijado);
            if (this.multiplo === 0) this.objetivo = 0;
        }
        const paso = deslizamiento * periodoMaquina;
        if (this.desfase < this.objetivo) {
            this.desfase = Math.min(this.objetivo, this.desfase + paso);
        } else {
            this.desfase = Math.max(this.objetivo, this.desfase - paso);
        }
        if (this.mezcla && this.multiplo === 0) {
            return this.termina(this.mezclada(tv, disponible), vsyncNs);
        }
        return this.termina(this.exacta(tv, disponible), vsyncNs);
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
        const aprendiendo = this.vsyncs < vsyncsInicio;
        this.pasos = aprendiendo ? 1 : Math.max(1, Math.floor((t - this.suave) / this.periodo + 0.5));
        const prevista = this.suave + this.pasos * this.periodo;
        const error = t - prevista;
        if (!aprendiendo && Math.abs(error) > desvioMaximo * this.periodo) {
            this.suave = prevista;
            if (++this.desvios >= desviosSeguidos) {
                this.desvios = 0;
                this.suave = t;
                this.vsyncs = 1;
            }
            return;
        }
        this.desvios = 0;
        ++this.vsyncs;
        const n = this.vsyncs;
        const a = Math.max((2 * (2 * n - 1)) / (n * (n + 1)), gananciaFase);
        const b = Math.max(6 / (n * (n + 1)), gananciaPeriodo);
        this.suave = prevista + a * error;
        this.periodo = this.periodo + (b * error) / this.pasos;
    }

    cocienteMultiplo(tolerancia) {
        const r = this.periodo / periodoMaquina;
        for (let m = 1; m <= multiploMaximo; ++m) {
            if (Math.abs(r * m - 1) < tolerancia) return m;
        }
        return 0;
    }

    eligeDesfase(tv, continua) {
        const m = this.vsyncs >= vsyncsFijado ? this.multiplo : this.cocienteMultiplo(toleranciaInicio);
        const ahora = Math.floor(tv / periodoMaquina) - 1;
        let u = this.ultimo < 0 ? ahora : this.ultimo - this.ancla;
        if (!continua) u = Math.max(u, ahora);
        if (m === 0) {
            this.desfase = Math.max(0, tv - (u + 1.5) * periodoMaquina);
            this.objetivo = 0;
            return;
        }
        const celda = periodoMaquina / m;
        let y = (u + 1) * periodoMaquina + 0.5 * celda;
        if (tv < y) y -= Math.ceil((y - tv) / celda) * celda;
        this.desfase = tv - y;
        this.objetivo = this.desfase;
    }

    exacta(tv, disponible) {
        let k = this.ancla + Math.floor((tv - this.desfase) / periodoMaquina);
        if (this.ultimo >= 0) {
            const r = (this.periodo / periodoMaquina) * this.pasos;
            const corto = Math.floor(r + holguraPaso);
            const largo = Math.ceil(r - holguraPaso);
            if (k === this.ultimo + corto - 1) k = this.ultimo + corto;
            if (k === this.ultimo + largo + 1) k = this.ultimo + largo;
        }
        k = Math.min(Math.max(k, this.ultimo), disponible);
        return imagen(k, k, 0);
    }

    mezclada(tv, disponible) {
        const x = tv / periodoMaquina - 1;
        const f = Math.floor(x);
        const r = imagen(this.ancla + f, this.ancla + f + 1, x - f);
        if (r.peso === 0) r.segundo = r.primero;
        if (r.segundo > disponible || r.segundo < this.ultimo) {
            const k = Math.min(Math.max(r.primero, this.ultimo), disponible);
            return imagen(k, k, 0);
        }
        return r;
    }

    termina(r, vsyncNs) {
        if (r.segundo < 0) return imagen(-1, -1, 0);
        this.ultimo = Math.max(this.ultimo, r.segundo);
        r.retrasoNs = vsyncNs - this.anclaNs - (r.segundo - this.ancla) * periodoMaquina;
        return r;
    }

    // The display's period as learnt from the vsyncs (0 until two are seen).
    periodoPantallaNs() {
        return this.periodo;
    }
}

function imagen(primero, segundo, peso) {
    return {primero, segundo, peso, retrasoNs: 0};
}
