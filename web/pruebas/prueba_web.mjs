// The web page in Debian's Chromium, headless, driven by Playwright: brol1 from its warning
// through the title pictures to the level, steered and ended with keys; brol2 steered, in full
// screen, and ended with Ctrl+Q; sound, the Parar button, and browsers without WebAssembly or
// Web Audio. Prints the page's figures (what it downloads, the time to its first picture, the
// refresh rate it keeps) and closes on "N passed, N failed".
// Usage: node prueba_web.mjs http://127.0.0.1:PORT/   (CHROMIUM names the browser; else PATH's)
import {execFileSync} from 'node:child_process';
import playwright from 'playwright-core';

const base = process.argv[2];
if (!base) {
    console.error('usage: node prueba_web.mjs http://127.0.0.1:PORT/');
    process.exit(2);
}
const chromium = process.env.CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();

let aprobadas = 0, fallidas = 0;
// Each step of a session runs only while the ones before it passed: they build on each other.
async function pasos(lista) {
    let fallo = null;
    for (const [nombre, f] of lista) {
        if (fallo) {
            console.log(`FAIL ${nombre}: not run, after "${fallo}" failed`);
            ++fallidas;
            continue;
        }
        try {
            await f();
            console.log(`ok   ${nombre}`);
            ++aprobadas;
        } catch (e) {
            console.log(`FAIL ${nombre}: ${e.message.split('\n')[0]}`);
            ++fallidas;
            fallo = nombre;
        }
    }
}
function comprueba(condicion, mensaje) {
    if (!condicion) throw new Error(mensaje);
}
const espera = ms => new Promise(r => setTimeout(r, ms));

// The canvas as 80 x 60 samples, [r, g, b] each, read in the page.
function muestras(pagina) {
    return pagina.evaluate(() => {
        const l = document.getElementById('lienzo');
        const datos = l.getContext('2d').getImageData(0, 0, l.width, l.height).data;
        const r = [];
        for (let y = 0; y < 60; ++y) {
            for (let x = 0; x < 80; ++x) {
                const i = 4 *
                    (Math.floor((y + 0.5) * l.height / 60) * l.width +
                     Math.floor((x + 0.5) * l.width / 80));
                r.push([datos[i], datos[i + 1], datos[i + 2]]);
            }
        }
        return r;
    });
}
// Of a band of rows (fractions of the height), the share of samples that pass `prueba`.
function parte(m, prueba, desde = 0, hasta = 1) {
    let si = 0, todas = 0;
    for (let y = Math.floor(desde * 60); y < Math.ceil(hasta * 60); ++y) {
        for (let x = 0; x < 80; ++x, ++todas) si += prueba(m[y * 80 + x]) ? 1 : 0;
    }
    return si / todas;
}
const no_negro = ([r, g, b]) => r + g + b > 60;
const colorido = ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b) > 60;
const blanco = ([r, g, b]) => r > 190 && g > 190 && b > 190;
// The level's valley: its grass and trees make green the strongest colour of the screen.
function es_nivel(m) {
    const s = [0, 0, 0];
    for (const p of m)
        for (let c = 0; c < 3; ++c) s[c] += p[c] / m.length;
    return s[1] > s[0] + 20 && s[1] > s[2] + 20;
}
// Across, in the band where the ship flies, the middle of the white of its hull.
function centro_blanco(m, desde, hasta) {
    let suma = 0, n = 0;
    for (let y = Math.floor(desde * 60); y < Math.ceil(hasta * 60); ++y) {
        for (let x = 0; x < 80; ++x) {
            if (blanco(m[y * 80 + x])) suma += x, ++n;
        }
    }
    return n ? suma / n / 80 : null;
}
// How busy the page's main thread is from now until the function it gives is called.
async function mide_ocupacion(pagina) {
    const cdp = await pagina.context().newCDPSession(pagina);
    await cdp.send('Performance.enable');
    const lee = async () => {
        const m = (await cdp.send('Performance.getMetrics')).metrics;
        return [
            m.find(x => x.name === 'TaskDuration').value, m.find(x => x.name === 'Timestamp').value
        ];
    };
    const antes = await lee();
    return async () => {
        const despues = await lee();
        await cdp.detach();
        return (despues[0] - antes[0]) / (despues[1] - antes[1]);
    };
}
async function estado_pagina(pagina) {
    return pagina.locator('#estado').textContent();
}
async function espera_texto(pagina, texto, ms) {
    await pagina.waitForFunction(
        t => document.getElementById('estado').textContent === t, texto, {timeout: ms});
}

const navegador = await playwright.chromium.launch({
    executablePath: chromium,
    args: [
        '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'
    ],
});
const cifras = [];
try {
    const contexto = await navegador.newContext({viewport: {width: 1280, height: 900}});
    const pagina = await contexto.newPage();
    const errores = [];
    pagina.on('pageerror', e => errores.push(e.message));
    const bajadas = new Map();  // what the page fetched: address -> bytes
    pagina.on('response', async r => {
        try {
            if (r.ok()) bajadas.set(r.url(), (await r.body()).length);
        } catch (e) {
            // A response whose body went away with the page.
        }
    });

    let m;
    await pasos([
        [
            'the page loads and lists the keys in Spanish',
            async () => {
                await pagina.goto(base);
                comprueba((await pagina.title()) === 'brol', 'title ' + (await pagina.title()));
                const teclas = await pagina.locator('#teclas').textContent();
                for (const t
                         of ['Cualquier tecla para empezar', 'Flechas para mover',
                             'Espacio para disparar', 'Esc para salir', 'Ctrl+Q para salir'])
                    comprueba(teclas.includes(t), `no "${t}" beside the canvas`);
                comprueba(await pagina.locator('#aviso').isHidden(), 'a warning shows in Chromium');
                comprueba(
                    (await estado_pagina(pagina)) === 'Elige un programa.',
                    'no invitation to choose');
            }
        ],
        [
            'brol1 shows its warning on the text screen',
            async () => {
                await pagina.click('#boton_brol1');
                await pagina.waitForFunction(
                    () => window.brol.primera_imagen !== null, null, {timeout: 15000});
                await espera(1000);
                m = await muestras(pagina);
                // Rows 5 and 6 of the 25 hold the warning; the rest of the screen is black.
                const texto = parte(m, no_negro, 5 / 25, 7 / 25),
                      resto = parte(m, no_negro, 8 / 25, 1);
                comprueba(texto > 0.1, `only ${texto.toFixed(3)} of the warning's rows are lit`);
                comprueba(
                    resto === 0, `${resto.toFixed(3)} of the screen below the warning is lit`);
                comprueba(parte(m, colorido) === 0, 'colours on the text screen');
            }
        ],
        [
            'keys bring the title pictures, then the level',
            async () => {
                const antes =
                    await pagina.evaluate(() => [window.brol.refresco, performance.now()]);
                // Enter at once: it waits in the BIOS's buffer for the title screen.
                await pagina.keyboard.press('Enter', {delay: 100});
                let dibujos = false, nivel = false, despues = null;
                for (const fin = Date.now() + 45000; Date.now() < fin && !nivel;) {
                    await espera(250);
                    m = await muestras(pagina);
                    const ahora =
                        await pagina.evaluate(() => [window.brol.refresco, performance.now()]);
                    if (!despues && ahora[1] - antes[1] >= 10000) despues = ahora;
                    if (es_nivel(m))
                        nivel = true;
                    else if (parte(m, colorido) > 0.01)
                        dibujos = true;
                }
                comprueba(dibujos, 'no title pictures');
                comprueba(nivel, 'no level after 45 seconds');
                if (despues) {
                    const hz = (despues[0] - antes[0]) / ((despues[1] - antes[1]) / 1000);
                    cifras.push(`refresh rate kept: ${hz.toFixed(3)} Hz over ${
                        ((despues[1] - antes[1]) / 1000)
                            .toFixed(1)} s (the machine's is 70.086 Hz: ${
                        (100 * (hz / 70.086 - 1)).toFixed(2)} %)`);
                }
            }
        ],
        [
            'Right moves the ship',
            async () => {
                // The ship starts at the top left; the valley scrolls under it all the time, and
                // first fades in.
                await espera(1500);
                if (process.env.FOTOS)
                    await pagina.screenshot({path: process.env.FOTOS + '/nivel.png'});
                const antes = centro_blanco(await muestras(pagina), 0.03, 0.25);
                const ocupado = await mide_ocupacion(pagina);
                await pagina.keyboard.down('ArrowRight');
                await espera(1000);
                await pagina.keyboard.up('ArrowRight');
                cifras.push(`the page's main thread busy ${
                    (100 * (await ocupado())).toFixed(0)} % of the ${''}time in the level (canvas ${
                    await pagina.evaluate(() => {
                        const l = document.getElementById('lienzo');
                        return l.width + ' x ' + l.height;
                    })})`);
                await espera(200);
                const despues = centro_blanco(await muestras(pagina), 0.03, 0.25);
                comprueba(antes !== null && antes < 0.2, `no ship at the top left (${antes})`);
                comprueba(
                    despues !== null && despues > antes + 0.2,
                    `the ship went from ${antes.toFixed(2)} to ${despues && despues.toFixed(2)}`);
                const y = await pagina.evaluate(() => window.scrollY);
                comprueba(y === 0, `the page scrolled to ${y}`);
            }
        ],
        [
            'Esc ends the game and the page says so',
            async () => {
                await pagina.keyboard.press('Escape', {delay: 100});
                const sonidos = await pagina.evaluate(() => window.brol.sonidos);
                await espera_texto(pagina, 'El programa ha terminado (estado 0).', 10000);
                comprueba(errores.length === 0, 'page errors: ' + errores.join('; '));
                cifras.push(`sound buffers brol1 played: ${sonidos}`);
            }
        ],
    ]);

    let total = 0;
    for (const [direccion, bytes] of bajadas) {
        total += bytes;
        cifras.push(`  ${new URL(direccion).pathname} ${bytes} bytes`);
    }
    cifras.unshift(`downloaded for brol1: ${total} bytes (${(total / 1024).toFixed(0)} KiB) in ${
        bajadas.size} files`);
    await contexto.close();

    // The time to the first picture, from a page that starts brol1 itself: nothing but the
    // page, the module and its data in the way.
    const contexto3 = await navegador.newContext({viewport: {width: 1280, height: 900}});
    const pagina3 = await contexto3.newPage();
    await pasos([
        [
            'brol1 named in the address starts at once',
            async () => {
                await pagina3.goto(base + '?programa=brol1');
                await pagina3.waitForFunction(
                    () => window.brol.primera_imagen !== null, null, {timeout: 15000});
                const [carga, imagen] = await pagina3.evaluate(
                    () =>
                        [performance.getEntriesByType('navigation')[0].loadEventEnd,
                         window.brol.primera_imagen,
                ]);
                cifras.unshift(`first picture ${
                    imagen.toFixed(0)} ms after the page began to load, ${''}its load event at ${
                    carga.toFixed(0)} ms (?programa=brol1)`);
            }
        ],
        [
            'without a click, the first key starts the sound',
            async () => {
                const antes = await pagina3.evaluate(() => window.brol.sonido);
                comprueba(antes !== 'running', 'sound ran before any key');
                await pagina3.keyboard.press('Enter', {delay: 50});
                await pagina3.waitForFunction(
                    () => window.brol.sonido === 'running', null, {timeout: 5000});
            }
        ],
        [
            'the Parar button ends the program',
            async () => {
                await pagina3.click('#parar');
                await espera_texto(pagina3, 'El programa ha terminado (estado 0).', 10000);
                comprueba(await pagina3.locator('#parar').isDisabled(), 'Parar still enabled');
            }
        ],
    ]);
    await contexto3.close();

    const contexto2 = await navegador.newContext({viewport: {width: 1280, height: 900}});
    const pagina2 = await contexto2.newPage();
    const errores2 = [];
    pagina2.on('pageerror', e => errores2.push(e.message));
    let antes;
    await pasos([
        [
            'brol2 shows its picture and sprite',
            async () => {
                await pagina2.goto(base);
                await pagina2.click('#boton_brol2');
                await pagina2.waitForFunction(
                    () => window.brol.primera_imagen !== null, null, {timeout: 15000});
                await espera(500);
                antes = await muestras(pagina2);
                comprueba(parte(antes, no_negro) > 0.5, 'the picture does not show');
            }
        ],
        [
            'arrows move brol2\'s sprite',
            async () => {
                for (let i = 0; i < 10; ++i)
                    await pagina2.keyboard.press('ArrowRight', {delay: 30});
                await espera(300);
                const despues = await muestras(pagina2);
                let distintas = 0;
                for (let i = 0; i < antes.length; ++i)
                    if (antes[i].some((c, k) => c !== despues[i][k])) ++distintas;
                comprueba(distintas > 0, 'the screen did not change');
                comprueba(
                    distintas < antes.length / 10,
                    `${distintas} samples changed: not just the sprite`);
            }
        ],
        [
            'full screen shows the picture 4:3 in the middle',
            async () => {
                await pagina2.click('#pantalla_completa');
                await pagina2.waitForFunction(
                    () => document.fullscreenElement !== null, null, {timeout: 5000});
                await espera(500);
                const tamano = await pagina2.evaluate(() => {
                    const l = document.getElementById('lienzo');
                    return [l.width, l.height];
                });
                comprueba(tamano[0] === 1280 && tamano[1] === 900, `the canvas is ${tamano}`);
                // 1200 x 900 in the middle of 1280 x 900: the first and last of 80 columns are
                // margin.
                const m = await muestras(pagina2);
                let margen = 0, dentro = 0;
                for (let y = 0; y < 60; ++y) {
                    margen += no_negro(m[y * 80]) + no_negro(m[y * 80 + 79]);
                    for (let x = 2; x < 78; ++x) dentro += no_negro(m[y * 80 + x]);
                }
                comprueba(margen === 0, `${margen} samples lit in the margins`);
                comprueba(dentro > 0.5 * 60 * 76, 'the picture does not fill the middle');
                await pagina2.evaluate(() => document.exitFullscreen());
                await pagina2.waitForFunction(() => document.fullscreenElement === null);
            }
        ],
        [
            'Web Audio plays the speaker\'s samples',
            async () => {
                // A tenth of a second of 440 Hz at 48000 samples a second, twice, as the machine
                // hands them over; the click on the button let the page make sound.
                const r = await pagina2.evaluate(() => {
                    const m = window.brol.modulo, n = 4800, p = m._malloc(2 * n);
                    for (let i = 0; i < n; ++i)
                        m.HEAP16[(p >> 1) + i] = (i % 109) < 55 ? 8000 : -8000;
                    const antes = window.brol.sonidos;
                    m.anfitrion_web.suena(p, n);
                    m.anfitrion_web.suena(p, n);
                    m._free(p);
                    return [window.brol.sonido, window.brol.sonidos - antes];
                });
                comprueba(r[0] === 'running', `the sound is ${r[0]}`);
                comprueba(r[1] === 2, `${r[1]} buffers played of 2`);
            }
        ],
        [
            'Ctrl+Q ends brol2 and the page says so',
            async () => {
                await pagina2.keyboard.down('Control');
                await pagina2.keyboard.press('KeyQ', {delay: 50});
                await pagina2.keyboard.up('Control');
                await espera_texto(pagina2, 'El programa ha terminado (estado 0).', 10000);
                comprueba(errores2.length === 0, 'page errors: ' + errores2.join('; '));
            }
        ],
    ]);
    await contexto2.close();

    // Browsers without WebAssembly, and without Web Audio.
    const contexto4 = await navegador.newContext();
    const sin_wasm = await contexto4.newPage();
    await sin_wasm.addInitScript(() => delete window.WebAssembly);
    const sin_audio = await contexto4.newPage();
    await sin_audio.addInitScript(() => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
    });
    await pasos([
        [
            'without WebAssembly the page says so',
            async () => {
                await sin_wasm.goto(base);
                const aviso = await sin_wasm.locator('#aviso').textContent();
                comprueba(aviso.includes('no tiene WebAssembly'), `the warning reads "${aviso}"`);
                comprueba(
                    await sin_wasm.locator('#boton_brol1').isDisabled(), 'brol1 can be started');
            }
        ],
    ]);
    await pasos([
        [
            'without Web Audio the page says so, and brol2 runs silent',
            async () => {
                await sin_audio.goto(base);
                const aviso = await sin_audio.locator('#aviso').textContent();
                comprueba(aviso.includes('no tiene Web Audio'), `the warning reads "${aviso}"`);
                await sin_audio.click('#boton_brol2');
                await sin_audio.waitForFunction(
                    () => window.brol.primera_imagen !== null, null, {timeout: 15000});
                await sin_audio.keyboard.press('ArrowDown', {delay: 30});
                await sin_audio.click('#parar');
                await espera_texto(sin_audio, 'El programa ha terminado (estado 0).', 10000);
            }
        ],
    ]);
    await contexto4.close();
} finally {
    await navegador.close();
}

console.log('figures:');
for (const c of cifras) console.log('  ' + c);
console.log(`${aprobadas} passed, ${fallidas} failed`);
process.exit(fallidas ? 1 : 0);
