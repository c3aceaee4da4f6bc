// The figures of the page's presentation, as the window's (pc/presentacion/estadisticas.cpp)
// gathers them from its pacer's decisions: over a stretch (a second, say), the display's rate,
// the refreshes shown, left out and blended a second, and the time from a refresh's end to the
// vsync that shows it (99th percentile and worst). Each refresh shown counts once, however many
// vsyncs show it; the delays go in a histogram of a fixed size, by tenths of a millisecond.
const ms_casilla = 0.1;

export class cifras_presentacion {
    constructor() {
        this.inicio_ns = -1;
        this.ultimo_ns = -1;
        this.intervalos = 0;
        this.mas_nuevo = -1;  // the newest refresh shown, over all stretches
        this.mostrados = 0;
        this.omitidos = 0;
        this.mezclados = 0;
        this.retrasos = new Uint32Array(1000);  // the last one: that and more
        this.con_retraso = 0;
        this.retraso_maximo_ms = 0;
    }

    // What the vsync at host time `vsync_ns` showed (ritmo.js's decision).
    anota_vsync(vsync_ns, d) {
        if (this.ultimo_ns >= 0) ++this.intervalos;
        if (this.inicio_ns < 0) this.inicio_ns = vsync_ns;
        this.ultimo_ns = vsync_ns;
        if (d.primero < 0) return;
        for (const k of [d.primero, d.peso > 0 ? d.segundo : d.primero]) {
            if (k <= this.mas_nuevo) continue;
            if (this.mas_nuevo >= 0) this.omitidos += k - this.mas_nuevo - 1;
            ++this.mostrados;
            this.mas_nuevo = k;
        }
        if (d.peso > 0) ++this.mezclados;
        // Held over a pause, a picture's end moves on with the machine's time: no delay of its.
        const ms = Math.max(0, d.retraso_ns / 1e6);
        ++this.retrasos[Math.min(this.retrasos.length - 1, Math.floor(ms / ms_casilla))];
        ++this.con_retraso;
        this.retraso_maximo_ms = Math.max(this.retraso_maximo_ms, ms);
    }

    // The figures since the last summary; the next stretch starts from here.
    resume() {
        const r = {
            segundos: this.inicio_ns < 0 ? 0 : (this.ultimo_ns - this.inicio_ns) / 1e9,
            hz_pantalla: 0,
            mostrados: 0,
            omitidos: 0,
            mezclados: 0,
            retraso_p99_ms: 0,
            retraso_maximo_ms: this.retraso_maximo_ms,
        };
        if (r.segundos > 0) {
            r.hz_pantalla = this.intervalos / r.segundos;
            r.mostrados = this.mostrados / r.segundos;
            r.omitidos = this.omitidos / r.segundos;
            r.mezclados = this.mezclados / r.segundos;
        }
        // The 99th percentile: the top of the tenth of a millisecond that holds it.
        let cuenta = 0;
        for (let i = 0; i < this.retrasos.length && this.con_retraso > 0; ++i) {
            cuenta += this.retrasos[i];
            if (100 * cuenta >= 99 * this.con_retraso) {
                r.retraso_p99_ms = Math.min(this.retraso_maximo_ms, (i + 1) * ms_casilla);
                break;
            }
        }
        this.inicio_ns = this.ultimo_ns;
        this.intervalos = this.mostrados = this.omitidos = this.mezclados = 0;
        this.retrasos.fill(0);
        this.con_retraso = 0;
        this.retraso_maximo_ms = 0;
        return r;
    }
}
