// The page's sound as the tests hear it: everything its AudioContexts send to their speakers,
// recorded in the page, compared with the WAV that the native program writes of the same run.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// For addInitScript: whatever connects to a context's speaker also goes to a recorder there,
// which keeps every sample that reaches the speaker in window.grabado (one Float32Array for
// each 16384, at the rate in window.grabado_rate), its long buffer riding out a busy page. The
// recorder itself says nothing.
export function graba_audio() {
    window.grabado = [];
    window.grabado_rate = 0;
    const conecta = AudioNode.prototype.connect;
    const grabadores = new WeakMap();
    AudioNode.prototype.connect = function(destino, ...resto) {
        if (destino instanceof AudioDestinationNode) {
            let g = grabadores.get(destino.context);
            if (!g) {
                g = destino.context.createScriptProcessor(16384, 1, 1);
                g.onaudioprocess = e =>
                    window.grabado.push(Float32Array.from(e.inputBuffer.getChannelData(0)));
                conecta.call(g, destino);
                grabadores.set(destino.context, g);
                window.grabado_rate = destino.context.sampleRate;
            }
            conecta.call(this, g);
        }
        return conecta.call(this, destino, ...resto);
    };
}

// How many samples have been recorded, and those from sample `desde` on, with the rate.
export function grabadas(pagina) {
    return pagina.evaluate(() => window.grabado.length * 16384);
}
export async function grabacion(pagina, desde) {
    const [rate, muestras] = await pagina.evaluate(d => {
        const todas = [];
        window.grabado.forEach(b => todas.push(...b));
        return [window.grabado_rate, todas.slice(d)];
    }, desde);
    return {rate, muestras};
}

// The native program's WAV (16-bit mono at 48000 a second) of `efectos N`, as samples from -1 to 1.
export function wav_nativo(efectos, n) {
    const carpeta = mkdtempSync(join(tmpdir(), 'efectos-'));
    try {
        const fichero = join(carpeta, `efecto${n}.wav`);
        execFileSync(efectos, [String(n), '--headless', '--wav', fichero]);
        const wav = readFileSync(fichero);
        const datos = wav.indexOf('data') + 8;
        const r = [];
        for (let i = datos; i + 1 < wav.length; i += 2) r.push(wav.readInt16LE(i) / 32768);
        return r;
    } finally {
        rmSync(carpeta, {recursive: true, force: true});
    }
}

// Where the sound is: its first and last samples louder than a hundredth.
export function tramo(muestras) {
    let primera = -1, ultima = -1;
    muestras.forEach((m, i) => {
        if (Math.abs(m) > 0.01) {
            if (primera < 0) primera = i;
            ultima = i;
        }
    });
    return [primera, ultima];
}

// How alike two sounds are, each from its first loud sample on, over the reference's length,
// the heard one played at a rate that may leave the machine's by half a percent: window by
// window of 10 ms, each at the lag that fits it best within 8 samples of the last one's, their
// normalised correlation over all, 1 for the same wave.
export function parecido(oido, referencia) {
    const [a] = tramo(oido), [b, fin] = tramo(referencia);
    const ventana = 480, deriva = 8;
    let desfase = 0, pr = 0, o2 = 0, r2 = 0;
    for (let j = b; j <= fin; j += ventana) {
        const n = Math.min(ventana, fin + 1 - j);
        let mejor = null;
        for (let d = desfase - deriva; d <= desfase + deriva; ++d) {
            let p = 0, oo = 0, rr = 0;
            for (let i = 0; i < n; ++i) {
                const o = oido[a + j - b + d + i] || 0, r = referencia[j + i];
                p += o * r, oo += o * o, rr += r * r;
            }
            const c = p / Math.sqrt(oo * rr || 1);
            if (!mejor || c > mejor.c) mejor = {c, d, p, oo, rr};
        }
        desfase = mejor.d;
        pr += mejor.p, o2 += mejor.oo, r2 += mejor.rr;
    }
    return pr / Math.sqrt(o2 * r2 || 1);
}
