// The page's figures for ./bench, each beside its goal with "met" or "not met", from Debian's
// Chromium, headless, on this machine: the bytes of a first visit, plain and on the wire, before
// brol1's first picture and for everything the service worker keeps; the time to brol1's first
// picture, cold (a new profile) and warm (from the service worker); and in brol1's level the
// page's main thread's share, the whole browser's share of one core and the renderer's memory,
// beside those of a bare canvas repainted at each frame, measured the same way.
// Usage: node cifras_web.mjs http://127.0.0.1:PORT/   (CHROMIUM names the browser, else PATH's)
import {execFileSync} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';
import playwright from 'playwright-core';

import {comprueba_fichero, ficheros_guardados} from './compresion.mjs';
import {es_nivel, muestras} from './imagen.mjs';

const [base] = process.argv.slice(2);
if (!base) {
    console.error('usage: node cifras_web.mjs http://127.0.0.1:PORT/');
    process.exit(2);
}
const chromium = process.env.CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const espera = ms => new Promise(r => setTimeout(r, ms));
const kb = bytes => `${(bytes / 1000).toFixed(1)} KB`;
function linea(texto, valor, meta, cumple) {
    console.log(`page: ${texto}: ${valor} (goal: ${meta}) ${cumple ? 'met' : 'not met'}`);
}

// The processes of the browser this script started: their pids, and what each is
// (Chromium's --type, "browser" for the first; a zygote's children give their arguments as
// one string).
function procesos() {
    const padres = new Map();
    for (const d of readdirSync('/proc')) {
        if (!/^\d+$/.test(d)) continue;
        try {
            const estado = readFileSync(`/proc/${d}/stat`, 'utf8');
            padres.set(Number(d), Number(estado.slice(estado.lastIndexOf(')') + 2).split(' ')[1]));
        } catch (e) {
            // gone meanwhile
        }
    }
    const mios = new Set([process.pid]);
    for (let cambia = true; cambia;) {
        cambia = false;
        for (const [pid, padre] of padres)
            if (!mios.has(pid) && mios.has(padre)) mios.add(pid), cambia = true;
    }
    mios.delete(process.pid);
    const r = [];
    for (const pid of mios) {
        try {
            const orden = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
            if (!orden[0].includes('chrom')) continue;
            const tipo = orden.find(a => a.startsWith('--type='));
            r.push({pid, tipo: tipo ? tipo.slice(7) : 'browser'});
        } catch (e) {
            // gone meanwhile
        }
    }
    return r;
}
// Processor seconds the browser's processes have used so far, by what each is.
function segundos_cpu() {
    const tic = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
    const r = {};
    for (const {pid, tipo} of procesos()) {
        try {
            const estado = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const campos = estado.slice(estado.lastIndexOf(')') + 2).split(' ');
            r[tipo] = (r[tipo] || 0) + (Number(campos[11]) + Number(campos[12])) / tic;
        } catch (e) {
            // gone meanwhile
        }
    }
    return r;
}
// The largest resident set of the renderers, in bytes, and of it the renderer's own (its
// anonymous and shared memory, not the browser's code and files, which all its processes share).
function memoria_renderizador() {
    let mayor = [0, 0];
    for (const {pid, tipo} of procesos()) {
        if (tipo !== 'renderer') continue;
        try {
            const estado = readFileSync(`/proc/${pid}/status`, 'utf8');
            const kb = campo =>
                1024 * Number((new RegExp(campo + ':\\s+(\\d+)').exec(estado) || [0, 0])[1]);
            if (kb('VmRSS') > mayor[0]) mayor = [kb('VmRSS'), kb('RssAnon') + kb('RssShmem')];
        } catch (e) {
            // gone meanwhile
        }
    }
    return mayor;
}

// The whole browser's share of one core while `durante()` runs, by the kind of process, and
// the renderers' largest memory, sampled every 1.5 s: {cpu, partes: [[kind, share]], memoria}.
async function mide_navegador(durante) {
    const cpu0 = segundos_cpu(), reloj0 = performance.now();
    let memoria = memoria_renderizador(), sigue = true;
    const muestreo = (async () => {
        while (sigue) {
            await espera(1500);
            const ahora = memoria_renderizador();
            if (ahora[0] > memoria[0]) memoria = ahora;
        }
    })();
    await durante();
    sigue = false;
    await muestreo;
    const cpu1 = segundos_cpu(), segundos = (performance.now() - reloj0) / 1000;
    const partes = Object.keys(cpu1).map(t => [t, (cpu1[t] - (cpu0[t] || 0)) / segundos]);
    return {cpu: partes.reduce((a, p) => a + p[1], 0), partes, memoria};
}

// The bare page: its canvas as large as the level's box, `caja` in CSS pixels, holding the box's
// device pixels.
const pagina_suelo = caja => `<!doctype html>
<body style="margin: 0; background: #000">
<canvas style="width: ${caja.width}px; height: ${caja.height}px; display: block"></canvas>
<script>
const lienzo = document.querySelector('canvas').transferControlToOffscreen();
const escala = devicePixelRatio;
const ancho = Math.round(${caja.width} * escala), alto = Math.round(${caja.height} * escala);
const trabajador = new Worker('suelo.js');
trabajador.onmessage = e => (window.cuadros = e.data);
trabajador.postMessage({lienzo, ancho, alto}, [lienzo]);
</script>`;
const trabajador_suelo = `onmessage = ({data: {lienzo, ancho, alto}}) => {
    lienzo.width = ancho;
    lienzo.height = alto;
    const contexto = lienzo.getContext('2d', {alpha: false});
    const fuente = new OffscreenCanvas(320, 200);
    const de_fuente = fuente.getContext('2d', {alpha: false});
    const pixeles = new Uint8ClampedArray(320 * 200 * 4);
    let k = 0;
    function cuadro() {
        pixeles.copyWithin(0, 320 * 4);
        for (let i = 199 * 320 * 4; i < pixeles.length; i += 4)
            pixeles.set([(i + k) & 255, k & 255, (i >> 4) & 255, 255], i);
        if (++k % 10 === 0) postMessage(k);
        de_fuente.putImageData(new ImageData(pixeles, 320, 200), 0, 0);
        contexto.imageSmoothingEnabled = false;
        contexto.drawImage(fuente, 0, 0, ancho, alto);
        requestAnimationFrame(cuadro);
    }
    requestAnimationFrame(cuadro);
};`;

// A browser of its own for each part, so that the processes measured are only that part's.
const lanza_navegador = () => playwright.chromium.launch({
    executablePath: chromium,
    args: [
        '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'
    ],
});
let navegador = await lanza_navegador();
try {
    // Everything the service worker keeps, as Chromium asks for it.
    const contexto = await navegador.newContext({viewport: {width: 1280, height: 900}});
    const pagina = await contexto.newPage();
    const antes = [];  // the responses before the first picture: [plain, on the wire]
    let primera = false;
    pagina.on('response', async r => {
        if (primera) return;
        try {
            const cuerpo = await r.body();
            const tamanos = await r.request().sizes();
            antes.push([cuerpo.length, tamanos.responseBodySize + tamanos.responseHeadersSize]);
        } catch (e) {
            // A response whose body went away.
        }
    });
    const respuesta = await pagina.goto(base + '?programa=brol1');
    const pide = (await respuesta.request().allHeaders())['accept-encoding'];
    await pagina.waitForFunction(() => window.brol.primera_imagen !== null, null, {timeout: 20000});
    primera = true;
    const frio = await pagina.evaluate(() => window.brol.primera_imagen);
    let plano = 0, cable = 0;
    for (const f of await ficheros_guardados(base)) {
        const [p, t] = await comprueba_fichero(base, f, [], pide);
        plano += p;
        cable += t.navegador;
    }
    linea(
        `a first visit, everything the service worker keeps (${pide})`,
        `${kb(plano)} plain, ${kb(cable)} on the wire`, 'at most 250 KB on the wire',
        cable <= 250000);
    const plano_antes = antes.reduce((a, r) => a + r[0], 0);
    const cable_antes = antes.reduce((a, r) => a + r[1], 0);
    linea(
        `a first visit, before brol1's first picture (${antes.length} files)`,
        `${kb(plano_antes)} plain, ${kb(cable_antes)} on the wire`, 'at most 200 KB on the wire',
        cable_antes <= 200000);

    // Warm: once the service worker has the files, from it.
    await pagina.evaluate(() => navigator.serviceWorker.ready);
    const tiempos = [];
    for (let i = 0; i < 5; ++i) {
        await pagina.reload();
        await pagina.waitForFunction(
            () => window.brol.primera_imagen !== null, null, {timeout: 20000});
        tiempos.push(await pagina.evaluate(() => window.brol.primera_imagen));
    }
    tiempos.sort((a, b) => a - b);
    const tibio = tiempos[2];
    linea(
        'brol1\'s first picture after navigation, warm (the middle of 5)', `${tibio.toFixed(0)} ms`,
        'at most 150 ms', tibio <= 150);
    linea(
        'brol1\'s first picture after navigation, cold (a new profile)', `${frio.toFixed(0)} ms`,
        'at most 150 ms, as warm', frio <= 150);

    // How many of the machine's refreshes after the first Enter the level begins, seen in the
    // pictures: the visit measured below waits as many without looking, as the screenshots
    // would stay in its renderer's memory.
    const refresco = async p => (await p.evaluate(() => window.brol.cuenta())).refresco;
    const entra_al_nivel = async p => {
        await p.keyboard.press('Enter', {delay: 100});
        return await refresco(p);
    };
    const pulsado = await entra_al_nivel(pagina);
    for (const fin = Date.now() + 45000; !es_nivel(await muestras(pagina));) {
        if (Date.now() > fin) throw new Error('no level after 45 seconds');
        await espera(250);
    }
    const hasta_nivel = await refresco(pagina) - pulsado;
    await navegador.close();

    // The level, in a visit of its own (the five visits above would stay in their renderer's
    // memory), 1.5 s in.
    navegador = await lanza_navegador();
    const nivel = await navegador.newContext({viewport: {width: 1280, height: 900}});
    const jugada = await nivel.newPage();
    await jugada.goto(base + '?programa=brol1');
    await jugada.waitForFunction(() => window.brol.primera_imagen !== null, null, {timeout: 20000});
    const en_nivel = await entra_al_nivel(jugada) + hasta_nivel + 105;
    while (await refresco(jugada) < en_nivel) await espera(250);
    const caja = await jugada.locator('#lienzo').boundingBox();
    const cdp = await nivel.newCDPSession(jugada);
    await cdp.send('Performance.enable');
    const tareas = async () => {
        const m = (await cdp.send('Performance.getMetrics')).metrics;
        return [
            m.find(x => x.name === 'TaskDuration').value, m.find(x => x.name === 'Timestamp').value
        ];
    };
    const [tarea0, momento0] = await tareas();
    await jugada.evaluate(() => window.brol.cifras());
    const juego = await mide_navegador(async () => {
        for (const tecla of ['ArrowLeft', 'ArrowRight', 'ArrowLeft', 'ArrowRight']) {
            await jugada.keyboard.down(tecla);
            await espera(1500);
            await jugada.keyboard.up(tecla);
        }
    });
    const [tarea1, momento1] = await tareas();
    const presentadas = await jugada.evaluate(() => window.brol.cifras());
    const principal = (tarea1 - tarea0) / (momento1 - momento0);
    const via = await jugada.evaluate(() => window.brol.via);
    if (!es_nivel(await muestras(jugada))) throw new Error('the level measured was not the level');
    await navegador.close();

    // What no page that shows a moving picture can go below: a bare page whose canvas, the
    // box's size, a worker fills from a 320 x 200 picture changed at each frame of the
    // display, in one pass with nearest neighbour (no machine, no sound, no sharp scaling),
    // measured as the level is.
    navegador = await lanza_navegador();
    const suelo = await navegador.newContext({viewport: {width: 1280, height: 900}});
    await suelo.route(base + 'suelo/**', ruta => {
        const es_trabajador = ruta.request().url().endsWith('.js');
        ruta.fulfill({
            contentType: es_trabajador ? 'text/javascript' : 'text/html',
            body: es_trabajador ? trabajador_suelo : pagina_suelo(caja),
        });
    });
    const desnuda = await suelo.newPage();
    await desnuda.goto(base + 'suelo/index.html');
    await espera(3000);
    const cuadros0 = await desnuda.evaluate(() => window.cuadros), reloj0 = performance.now();
    const piso = await mide_navegador(() => espera(6000));
    const cuadros_suelo = (await desnuda.evaluate(() => window.cuadros) - cuadros0) /
        ((performance.now() - reloj0) / 1000);

    const caja_texto = `${Math.round(caja.width)} x ${Math.round(caja.height)}`;
    const reparto = partes => partes.map(([t, x]) => `${t} ${(100 * x).toFixed(0)} %`).join(', ');
    linea(
        `brol1's level at ${caja_texto}, the page's main thread busy (drawing with ${via})`,
        `${(100 * principal).toFixed(1)} % of the time`, 'at most 3 %', principal <= 0.03);
    linea(
        `brol1's level at ${caja_texto}, the whole browser (drawing with ${via})`,
        `${(100 * juego.cpu).toFixed(0)} % of one core (${reparto(juego.partes)}), the display ` +
            `at ${presentadas.hz_pantalla.toFixed(1)} Hz showing ${
                presentadas.mostrados.toFixed(1)} refreshes a second; a bare canvas repainted ` +
            `at each frame ${(100 * piso.cpu).toFixed(0)} % (${reparto(piso.partes)}), ${
                cuadros_suelo.toFixed(
                    1)} frames a second: ${(juego.cpu / piso.cpu).toFixed(2)} times it`,
        'at most 30 %, the display at its full rate',
        juego.cpu <= 0.3 && presentadas.hz_pantalla >= 59);
    linea(
        `brol1's level at ${caja_texto}, the renderer's memory`,
        `${(juego.memoria[0] / 1e6).toFixed(0)} MB resident, ${
            (juego.memoria[1] / 1e6).toFixed(0)} MB of it its own, the rest the browser's code ` +
            `and files, which its processes share; the bare canvas's ${
                (piso.memoria[0] / 1e6).toFixed(0)} MB, ${
                (piso.memoria[1] / 1e6).toFixed(0)} MB its own`,
        'at most 200 MB resident', juego.memoria[0] <= 200e6);
} finally {
    await navegador.close();
}
