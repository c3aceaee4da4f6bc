// The page's speaker on the audio thread (an AudioWorklet): the running program's worker posts
// the machine's samples straight to it through a port of their own, 48000 a second as they are
// made, and it plays them from a ring about 30 ms ahead. The rate control of the window
// (pc/presentacion/cola_sonido.cpp and remuestreo.cpp, operation for operation) resamples them
// by at most half a percent to hold that queue at its target, so that the machine's clock and
// the audio device's never drift apart; each program's machine starts its own clock, and so
// its own control, from the ratio 1. It counts the quanta it found short while a program's
// sound ran, and answers {pregunta} with its figures, and those of the queue since the last
// question (`tramo`).
'use strict';

const limite = 0.005;        // the most the ratio leaves its base by
const suavizado_s = 0.2;     // the level's smoothing time
const proporcional = 0.02;   // ratio per whole target of error
const integral_s = 4;        // the integral's time
const deriva_maxima = 0.002; // the most the ratio moves in a second
const maximo_objetivos = 2;  // the longest queue, in targets
const holgura = 0.001;       // how far the ratio may lag before the integral waits

// Each input sample gives `razon` output samples, read off a Catmull-Rom cubic through the
// input; the output lags the input by two samples.
class remuestreador {
    constructor() {
        this.reinicia();
    }
    reinicia() {
        this.pendientes = [0];
        this.posicion = 1;
    }
    convierte(entrada, razon, salida) {
        const p = this.pendientes;
        for (let i = 0; i < entrada.length; ++i) p.push(entrada[i]);
        const paso = 1 / razon;
        while (this.posicion + 2 < p.length) {
            const i = Math.floor(this.posicion);
            const f = this.posicion - i;
            const p0 = p[i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2];
            const y = p1 +
                0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)));
            salida.push(Math.min(32767, Math.max(-32768, Math.round(y))));
            this.posicion += paso;
        }
        const usados = Math.floor(this.posicion) - 1;
        p.splice(0, usados);
        this.posicion -= usados;
    }
}

// The queue's controller: proportional and integral on the smoothed level, the ratio slewed,
// the integral held while the ratio lags what it asks.
// `base`: output samples per input sample when both clocks agree.
class control_cola {
    constructor(objetivo, base) {
        this.objetivo = objetivo;
        this.base = base;
        this.remuestreo = new remuestreador();
        this.en_marcha = false;
        this.nivel = 0;
        this.integral = 0;
        this.razon = 1;
        this.vacios = 0;
        this.descartadas = 0;
        this.recorta = false;
    }
    // The machine's next samples with `en_cola` queued: appends to `salida` what to queue.
    entrega(muestras, en_cola, salida) {
        if (en_cola <= 0) {
            if (this.en_marcha) ++this.vacios;
            this.en_marcha = true;
            for (let i = 0; i < this.objetivo; ++i) salida.push(0);
            en_cola = this.objetivo;
            this.nivel = this.objetivo;
        }
        const dt = muestras.length / 48000;  // the machine's time they take
        // Far ahead (a device too slow for the ratio, or the machine catching up after a stall
        // that ran the queue dry): the oldest samples are left out until it is back at its target.
        this.recorta = this.recorta || en_cola > maximo_objetivos * this.objetivo;
        if (this.recorta) {
            const fuera = Math.min(muestras.length, Math.max(0, en_cola - this.objetivo));
            this.descartadas += fuera;
            muestras = muestras.subarray(fuera);
            this.recorta = muestras.length === 0;
            if (this.recorta) return;
        }
        this.nivel += (en_cola - this.nivel) * Math.min(1, dt / suavizado_s);
        const error = (this.objetivo - this.nivel) / this.objetivo;
        const integral =
            Math.min(limite, Math.max(-limite, this.integral + error * proporcional * dt / integral_s));
        const pedida = 1 + proporcional * error + integral;
        const deseada = Math.min(1 + limite, Math.max(1 - limite, pedida));
        const paso = deriva_maxima * dt;
        this.razon = Math.min(this.razon + paso, Math.max(this.razon - paso, deseada));
        // While the ratio lags what is asked (at its limit, or slewing), the integral does not
        // grow further that way: it would carry the queue past its target once the ratio caught up.
        if (Math.abs(pedida - this.razon) <= holgura || (pedida - this.razon) * (integral - this.integral) < 0)
            this.integral = integral;
        this.remuestreo.convierte(muestras, this.razon * this.base, salida);
    }
    // After the sound was held back: from the target again, at the ratio reached.
    reinicia() {
        this.en_marcha = this.recorta = false;
        this.remuestreo.reinicia();
    }
}

class altavoz extends AudioWorkletProcessor {
    constructor() {
        super();
        this.control = null;
        this.vacios = 0;  // the underruns of the programs before
        this.anillo = new Float32Array(1 << 16);
        this.inicio = 0;
        this.cuantas = 0;
        this.programa = null;  // the running program's port
        this.sonando = false;  // a program's sound is under way: a short quantum is a gap
        this.faltas = 0;       // quanta found short meanwhile
        this.cola_minima = Infinity;
        this.cola_maxima = 0;
        this.tramo = {suma: 0, veces: 0, minima: 0, maxima: 0};
        this.salida = [];
        this.port.onmessage = e => this.orden(e.data);
    }
    orden(m) {
        if (m.puerto) {
            if (this.programa) this.programa.close();
            this.programa = m.puerto;
            this.programa.onmessage = e => this.recibe(e.data);
            if (this.control) this.vacios += this.control.vacios;
            this.control = new control_cola(Math.round(0.03 * sampleRate), sampleRate / 48000);
            this.reinicia();
        } else if (m.reinicia) {
            this.reinicia();
        } else if (m.pregunta) {
            const ms = x => 1000 * x / sampleRate;
            const c = this.control;
            this.port.postMessage({
                faltas: this.faltas,
                vacios: this.vacios + (c ? c.vacios : 0),
                descartadas: c ? c.descartadas : 0,  // by the last program's
                razon: c ? c.razon : 1,
                objetivo_ms: ms(Math.round(0.03 * sampleRate)),
                cola_minima_ms: this.cola_maxima ? ms(this.cola_minima) : 0,
                cola_maxima_ms: ms(this.cola_maxima),
                tramo: {
                    veces: this.tramo.veces,
                    cola_ms: this.tramo.veces ? ms(this.tramo.suma / this.tramo.veces) : 0,
                    minima_ms: ms(this.tramo.minima),
                    maxima_ms: ms(this.tramo.maxima),
                },
            });
            this.tramo = {suma: 0, veces: 0, minima: 0, maxima: 0};
        }
    }
    reinicia() {
        if (this.control) this.control.reinicia();
        this.inicio = this.cuantas = 0;
        this.sonando = false;
        this.cola_minima = Infinity;
        this.cola_maxima = 0;
    }
    // The program's samples, or {fin} when it ended: what is queued then plays out.
    recibe(m) {
        if (m.fin) {
            this.sonando = false;
            return;
        }
        const en_cola = this.cuantas;
        if (this.sonando) {
            this.cola_minima = Math.min(this.cola_minima, en_cola);
            this.cola_maxima = Math.max(this.cola_maxima, en_cola);
            const t = this.tramo;
            t.minima = t.veces ? Math.min(t.minima, en_cola) : en_cola;
            t.maxima = t.veces ? Math.max(t.maxima, en_cola) : en_cola;
            t.suma += en_cola;
            ++t.veces;
        }
        this.salida.length = 0;
        this.control.entrega(m, en_cola, this.salida);
        this.sonando = true;
        const a = this.anillo, n = Math.min(this.salida.length, a.length - this.cuantas);
        for (let i = 0, j = (this.inicio + this.cuantas) % a.length; i < n; ++i) {
            a[j] = this.salida[i] / 32768;
            if (++j === a.length) j = 0;
        }
        this.cuantas += n;
    }
    process(entradas, salidas) {
        const canal = salidas[0][0], a = this.anillo;
        const n = Math.min(canal.length, this.cuantas);
        for (let i = 0; i < n; ++i) {
            canal[i] = a[this.inicio];
            if (++this.inicio === a.length) this.inicio = 0;
        }
        canal.fill(0, n);
        this.cuantas -= n;
        if (n < canal.length && this.sonando) {
            ++this.faltas;
            this.sonando = false;
        }
        return true;
    }
}
registerProcessor('altavoz', altavoz);
