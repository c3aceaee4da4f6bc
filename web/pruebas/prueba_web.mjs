// The web page in Debian's Chromium, headless, driven by Playwright: brol1 from its warning
// through the title pictures to the level, steered and ended with keys, also in full screen;
// brol2 steered, in full screen, and ended with Ctrl+Q; the pictures drawn only when they
// change and while the page shows; efectos' four sounds as the page's speaker plays them; a
// phone's touch screen upright and sideways; a gamepad; the page with no network after one
// visit; the Parar button; the presentation's figures, the pacing and the CRT look; the 2D
// canvas's two scalers; and browsers without WebAssembly, Web Audio, the Keyboard Lock API,
// OffscreenCanvas, WebGL or wasm's SIMD.
// Prints the page's figures (what it downloads, the time to its first picture, the refresh rate
// it keeps, how busy its main thread is in the level, the status line's figures, the CRT look's
// lines) and closes on "N passed, N failed".
// Usage: node prueba_web.mjs http://127.0.0.1:PORT/ EFECTOS   (EFECTOS: the native efectos,
// whose WAVs the page's sounds are held against; CHROMIUM names the browser, else PATH's; VIA,
// 'webgl' or '2d', makes every page draw that way, by the renderer's name its WebGL gives)
import {execFileSync} from 'node:child_process';
import {dirname, join} from 'node:path';
import playwright from 'playwright-core';

import {oscura_crt} from '../crt.js';

import {comprueba_fichero, ficheros_guardados} from './compresion.mjs';
import {cambios_nativos, eventos_pagina} from './guion.mjs';
import {busca_rayo, centro_blanco, colorido, es_nivel, muestras, no_negro, parte} from './imagen.mjs';
import {graba_audio, grabacion, grabadas, parecido, tramo, wav_nativo} from './sonido.mjs';

const [base, efectos] = process.argv.slice(2);
if (!base || !efectos) {
    console.error('usage: node prueba_web.mjs http://127.0.0.1:PORT/ EFECTOS');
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
function estado_pagina(pagina) {
    return pagina.locator('#estado').textContent();
}
async function espera_texto(pagina, texto, ms) {
    await pagina.waitForFunction(
        t => document.getElementById('estado').textContent === t, texto, {timeout: ms});
}
// The page's own texts in each language (textos.js), as a player reads them.
const textos = {
    es: {
        boton_brol1: '▶ Jugar',
        boton_brol2: 'Prueba de sprites',
        lema:
            'El juego de brol: un cohete que dispara su rayo sobre un valle que se desplaza, en un PC de DOS emulado en el navegador.',
        teclado:
            'Rayo: cualquier tecla para empezar, flechas para mover, Espacio para disparar, Esc para salir',
        toque: 'La cruceta son las flechas; Espacio, Intro, Esc y Ctrl+Q, sus teclas',
        mando: 'A: Espacio; B y Start: Intro; Back: Esc',
        elige: 'Pulsa «Jugar» para empezar.',
        marcha: 'Rayo en marcha.',
        brol1: 'Se acabó la partida. Pulsa «Jugar» para otra.',
        brol2: 'Fin de la prueba de sprites.',
        efectos: 'Fin del sonido.',
    },
    en: {
        boton_brol1: '▶ Play',
        boton_brol2: 'Sprite test',
        lema:
            'The brol game: a rocket firing its beam over a scrolling river valley, on a DOS PC emulated in your browser.',
        teclado: 'Rayo: any key to start, arrows to move, Space to fire, Esc to quit',
        toque: 'The cross is the arrows; Space, Enter, Esc and Ctrl+Q are those keys',
        mando: 'A: Space; B and Start: Enter; Back: Esc',
        elige: 'Press “Play” to start.',
        marcha: 'Rayo is running.',
        brol1: 'The game is over. Press “Play” for another.',
        brol2: 'The sprite test is over.',
        efectos: 'The sound is over.',
    },
};
// The line once `programa` has ended, in the page's language.
function espera_fin(pagina, programa, idioma = 'en') {
    return espera_texto(pagina, textos[idioma][programa], 10000);
}
// The game's name, what it is and every control show, inside the viewport, in `idioma`.
async function se_presenta(pagina, idioma) {
    const fuera = await pagina.evaluate(() => {
        const fuera = [];
        for (const e of document.querySelectorAll('h1, #lema, #teclas li')) {
            const c = e.getBoundingClientRect();
            if (!c.width || !c.height || c.left < 0 || c.top < 0 || c.right > innerWidth ||
                c.bottom > innerHeight || getComputedStyle(e).visibility !== 'visible')
                fuera.push(`"${e.textContent}" at ${c.left}, ${c.top}, ${c.width} x ${c.height}`);
        }
        return fuera;
    });
    comprueba(fuera.length === 0, 'not shown: ' + fuera.join('; '));
    const leido = async s => (await pagina.locator(s).textContent()).trim();
    const t = textos[idioma];
    comprueba((await leido('h1')).startsWith('Rayo'), `the heading is "${await leido('h1')}"`);
    comprueba(
        (await pagina.evaluate(() => document.documentElement.lang)) === idioma,
        'lang is not ' + idioma);
    for (const [selector, texto] of [
             ['#boton_brol1', t.boton_brol1], ['#boton_brol2', t.boton_brol2], ['#lema', t.lema],
             ['#estado', t.elige]])
        comprueba(
            (await leido(selector)) === texto, `${selector} reads "${await leido(selector)}"`);
    const teclas = await leido('#teclas');
    for (const texto of [t.teclado, t.toque, t.mando])
        comprueba(teclas.includes(texto), `no "${texto}" among the controls`);
}
function primera_imagen(pagina) {
    return pagina.waitForFunction(
        () => window.brol.primera_imagen !== null, null, {timeout: 15000});
}
// The machine's refresh counter and the pictures drawn so far, with the page's time then.
function cuenta(pagina) {
    return pagina.evaluate(() => window.brol.cuenta());
}
function tamano_lienzo(pagina) {
    return pagina.evaluate(() => {
        const r = document.getElementById('lienzo').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
    });
}

// The figures of the status line (the window's --stats line), as numbers; null for another line.
function lee_cifras(texto) {
    const m =
        new RegExp(
            '^display ([\\d.]+) Hz; a second ([\\d.]+) refreshes shown, ([\\d.]+) left out, ' +
            '([\\d.]+) blended; refresh end to vsync 99% ([\\d.]+) ms, worst ([\\d.]+) ms' +
            '(?:; sound ([\\d.]+) ms queued \\(([\\d.]+) to ([\\d.]+)\\), (\\d+) underruns)?$')
            .exec(texto);
    if (!m) return null;
    const n = m.slice(1).map(x => (x === undefined ? null : Number(x)));
    return {
        hz: n[0],
        mostrados: n[1],
        omitidos: n[2],
        mezclados: n[3],
        p99: n[4],
        peor: n[5],
        cola: n[6],
        minima: n[7],
        maxima: n[8],
        vacios: n[9],
    };
}
// The figures of a whole stretch, once they show: the line after the next one.
async function cifras_leidas(pagina) {
    let texto = await estado_pagina(pagina);
    for (let vistas = 0, fin = Date.now() + 6000; vistas < 2 && Date.now() < fin;) {
        await espera(100);
        const nuevo = await estado_pagina(pagina);
        if (nuevo !== texto && lee_cifras(nuevo)) ++vistas;
        texto = nuevo;
    }
    const c = lee_cifras(texto);
    comprueba(c !== null, `the status line reads "${texto}"`);
    return [c, texto];
}

// Of the canvas's own pixels (`m`, `ancho` x `alto` of them), the brightness of the rows wholly
// on odd lines of the 400 against those wholly on even ones, and the mean of each colour.
function lineas_y_media(m, ancho, alto) {
    const sumas = [0, 0], filas = [0, 0], media = [0, 0, 0];
    for (let y = 0; y < alto; ++y) {
        const desde = y * 400 / alto, hasta = (y + 1) * 400 / alto;
        const linea = Math.floor(desde);
        let fila = 0;
        for (let x = 0; x < ancho; ++x) {
            const p = m[y * ancho + x];
            fila += p[0] + p[1] + p[2];
            for (let c = 0; c < 3; ++c) media[c] += p[c] / m.length;
        }
        if (hasta > linea + 1) continue;  // across two lines
        sumas[linea % 2] += fila;
        ++filas[linea % 2];
    }
    return {razon: (sumas[1] / filas[1]) / (sumas[0] / filas[0]), media};
}
async function lienzo_entero(pagina) {
    const [ancho, alto] = await pagina.evaluate(() => {
        const r = document.getElementById('lienzo').getBoundingClientRect();
        return [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)];
    });
    return [await muestras(pagina, ancho, alto), ancho, alto];
}

// From the warning, keys (or taps, or a gamepad's buttons, in `pulsa`) bring the title pictures
// and then the level.
async function hasta_el_nivel(pagina, pulsa) {
    await pulsa();
    let dibujos = false;
    for (const fin = Date.now() + 45000; Date.now() < fin;) {
        await espera(250);
        const m = await muestras(pagina);
        if (es_nivel(m)) {
            comprueba(dibujos, 'no title pictures');
            await espera(1500);  // the valley first fades in
            return;
        }
        if (parte(m, colorido) > 0.01) dibujos = true;
    }
    throw new Error('no level after 45 seconds');
}
// The ship starts at the top left; `mueve` steers it right for a second, which must take it
// there.
async function mueve_a_la_derecha(pagina, mueve) {
    const antes = centro_blanco(await muestras(pagina), 0.03, 0.25);
    await mueve();
    await espera(200);
    const despues = centro_blanco(await muestras(pagina), 0.03, 0.25);
    comprueba(antes !== null && antes < 0.2, `no ship at the top left (${antes})`);
    comprueba(
        despues !== null && despues > antes + 0.2,
        `the ship went from ${antes.toFixed(2)} to ${despues && despues.toFixed(2)}`);
}
// Down and left first, so that the beam has room above the ship and the ship room on its
// right; then `dispara` holds fire, and the beam shows, and `mueve_y_dispara` holds right and
// fire together, and it shows further right (it starts from the middle of the ship). The beam
// shows in half of the frames while fire is held, so each of them holds for a while.
async function mueve_y_dispara(pagina, baja_a_la_izquierda, dispara, mueve_y_dispara) {
    await baja_a_la_izquierda();
    const antes = await busca_rayo(pagina, () => espera(500));
    comprueba(antes.length === 0, 'a beam before any fire');
    const quieto = await busca_rayo(pagina, dispara);
    comprueba(quieto.length > 0, 'no beam');
    const movido = await busca_rayo(pagina, mueve_y_dispara);
    const x = Math.max(...quieto.map(r => r.x));
    comprueba(
        movido.some(r => r.x > x + 10),
        `the beam at ${x} went to ${movido.map(r => r.x)}, not right with the ship`);
}
// Only the sprite changes: some samples, not many.
async function solo_el_sprite(pagina, mueve) {
    const antes = await muestras(pagina);
    await mueve();
    await espera(300);
    const despues = await muestras(pagina);
    let distintas = 0;
    for (let i = 0; i < antes.length; ++i)
        if (antes[i].some((c, k) => c !== despues[i][k])) ++distintas;
    comprueba(distintas > 0, 'the screen did not change');
    comprueba(distintas < antes.length / 10, `${distintas} samples changed: not just the sprite`);
}

// Fingers on a touch screen, several at once: each stays down until lifted.
function dedos(pagina) {
    const puestos = new Map();
    let cdp = null;
    const manda = async (type, touchPoints) => {
        cdp = cdp || await pagina.context().newCDPSession(pagina);
        await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
    };
    const centro = async selector => {
        const c = await pagina.locator(selector).boundingBox();
        return {x: c.x + c.width / 2, y: c.y + c.height / 2};
    };
    return {
        async pon(id, selector) {
            puestos.set(id, {id, ...await centro(selector)});
            await manda('touchStart', [...puestos.values()]);
        },
        async quita(id) {
            puestos.delete(id);
            if (puestos.size)
                await manda('touchMove', [...puestos.values()]);
            else
                await manda('touchEnd', []);
        },
        async sostiene(selectores, ms) {
            for (const [i, s] of selectores.entries()) await this.pon(i + 1, s);
            await espera(ms);
            for (let i = selectores.length; i >= 1; --i) await this.quita(i);
        },
    };
}

// The page fits the viewport: nothing scrolls, the canvas (4:3) and the status show, and every
// button and every arrow of the cross is inside the viewport and at least `lado` CSS pixels
// across and down (44 for a finger).
async function cabe(pagina, lado) {
    const r = await pagina.evaluate(lado => {
        const raiz = document.scrollingElement;
        const fuera = [];
        for (const b of document.querySelectorAll('button, #cruceta span[data-x], #estado')) {
            const c = b.getBoundingClientRect();
            if (!c.width && !c.height) continue;  // not shown here
            const pequeno = b.id !== 'estado' && (c.width < lado || c.height < lado);
            if (pequeno || c.left < 0 || c.top < 0 || c.right > innerWidth ||
                c.bottom > innerHeight)
                fuera.push(`${b.textContent} ${c.width.toFixed(0)} x ${c.height.toFixed(0)} at ${
                    c.left.toFixed(0)}, ${c.top.toFixed(0)}`);
        }
        const l = document.getElementById('lienzo').getBoundingClientRect();
        return {
            desborda: raiz.scrollHeight > innerHeight || raiz.scrollWidth > innerWidth,
            scroll: [scrollX, scrollY],
            fuera,
            lienzo: [l.left, l.top, l.right, l.bottom, l.width / l.height],
        };
    }, lado);
    comprueba(
        !r.desborda && r.scroll[0] === 0 && r.scroll[1] === 0, `the page scrolls (${r.scroll})`);
    comprueba(r.fuera.length === 0, 'too small or outside: ' + r.fuera.join('; '));
    const [x0, y0, x1, y1, aspecto] = r.lienzo;
    const viewport = pagina.viewportSize();
    comprueba(
        x0 >= 0 && y0 >= 0 && x1 <= viewport.width && y1 <= viewport.height,
        `the canvas is at ${r.lienzo.slice(0, 4)}`);
    comprueba(Math.abs(aspecto - 4 / 3) < 0.01, `the canvas is ${aspecto.toFixed(3)} to 1`);
}

const navegador = await playwright.chromium.launch({
    executablePath: chromium,
    args: [
        '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'
    ],
});
const cifras = [];
// The name a page's WebGL gives for its renderer (WEBGL_debug_renderer_info's), in place of
// the browser's own.
function renderizador(nombre) {
    const original = WebGLRenderingContext.prototype.getParameter;
    WebGLRenderingContext.prototype.getParameter = function(p) {
        return p === 0x9246 ? nombre : original.call(this, p);
    };
}
const nombres_renderizador = {
    '2d': 'Google SwiftShader',
    webgl: 'Una GPU de prueba'
};
const via = process.env.VIA;
if (via && !nombres_renderizador[via]) {
    console.error(`VIA is ${via}: 'webgl' or '2d'`);
    process.exit(2);
}
async function contexto_de(opciones) {
    const c = await navegador.newContext({locale: 'en-US', ...opciones});
    if (via) await c.addInitScript(renderizador, nombres_renderizador[via]);
    return c;
}
const contexto_nuevo = (opciones = {}) =>
    contexto_de({viewport: {width: 1280, height: 900}, ...opciones});
console.log(`drawing with ${via || 'what the page chooses'}`);
try {
    // Every file the service worker keeps, fetched plain, with each encoding alone and with what
    // Chromium asks for: each compressed answer decodes to the plain file's bytes.
    await pasos([[
        'each file comes compressed as asked, the same bytes as plain, with Vary: Accept-Encoding',
        async () => {
            const c = await contexto_nuevo();
            const pg = await c.newPage();
            const r = await pg.goto(base);
            const del_navegador = (await r.request().allHeaders())['accept-encoding'];
            await c.close();
            comprueba(
                del_navegador && del_navegador.includes('gzip'),
                `Chromium asks for ${del_navegador}`);
            const totales = {plano: 0, gzip: 0, br: 0, navegador: 0};
            for (const f of await ficheros_guardados(base)) {
                const [plano, tamanos] =
                    await comprueba_fichero(base, f, ['gzip', 'br'], del_navegador);
                totales.plano += plano;
                for (const c of ['gzip', 'br']) totales[c] += tamanos[c] || tamanos[c + ' (plain)'];
                totales.navegador += tamanos.navegador;
                if (/\.(wasm|js|data|html)$|^\.\/$/.test(f))
                    comprueba(tamanos.gzip && tamanos.br, `${f} is not sent compressed`);
            }
            cifras.push(`what the service worker keeps: ${totales.plano} bytes plain, ${
                totales.gzip} with gzip, ${totales.br} with Brotli, ${
                totales.navegador} as Chromium asks for them here (${del_navegador})`);
        }
    ]]);

    const contexto = await contexto_nuevo({viewport: {width: 1280, height: 800}, locale: 'es-ES'});
    // Whether the page asks to keep Esc in full screen (the Keyboard Lock API).
    await contexto.addInitScript(() => {
        window.bloqueos = [];
        if (navigator.keyboard) {
            const bloquea = navigator.keyboard.lock.bind(navigator.keyboard);
            navigator.keyboard.lock = teclas => {
                window.bloqueos.push(teclas);
                return bloquea(teclas);
            };
        }
    });
    const pagina = await contexto.newPage();
    const errores = [];
    pagina.on('pageerror', e => errores.push(e.message));
    const bajadas = new Map();  // what the page and its worker fetched: address -> bytes
    pagina.on('response', async r => {
        try {
            if (r.ok()) bajadas.set(r.url(), (await r.body()).length);
        } catch (e) {
            // A response whose body went away with the page.
        }
    });

    let m;
    let titulo_s = null;  // from the warning to the level at real time, in seconds
    await pasos([
        [
            'the page loads at 1280 x 800, fits, and presents the game and its controls in Spanish',
            async () => {
                await pagina.goto(base);
                comprueba((await pagina.title()) === 'brol', 'title ' + (await pagina.title()));
                await se_presenta(pagina, 'es');
                comprueba(await pagina.locator('#aviso').isHidden(), 'a warning shows in Chromium');
                comprueba(await pagina.locator('#cruceta').isHidden(), 'a touch pad without touch');
                await cabe(pagina, 0);
            }
        ],
        [
            'brol1 shows its warning on the text screen',
            async () => {
                await pagina.click('#boton_brol1');
                await primera_imagen(pagina);
                const dibuja = await pagina.evaluate(() => window.brol.via);
                comprueba(!via || dibuja === via, `drawn with ${dibuja}, not ${via}`);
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
                const antes = await cuenta(pagina);
                // Enter at once: it waits in the BIOS's buffer for the title screen.
                await hasta_el_nivel(pagina, () => pagina.keyboard.press('Enter', {delay: 100}));
                const despues = await cuenta(pagina);
                const s = (despues.momento - antes.momento) / 1000;
                const hz = (despues.refresco - antes.refresco) / s;
                titulo_s = s;
                cifras.push(`refresh rate kept: ${hz.toFixed(3)} Hz over ${
                    s.toFixed(1)} s (the machine's is 70.086 Hz: ${
                    (100 * (hz / 70.086 - 1)).toFixed(2)} %)`);
            }
        ],
        [
            'the fixed heap holds brol1 with its XMS block, in the level',
            async () => {
                const texto = await estado_pagina(pagina);
                comprueba(texto === textos.es.marcha, `the page says "${texto}"`);
                comprueba(
                    (await pagina.evaluate(() => window.brol.programa)) === 'brol1',
                    'brol1 is not running');
            }
        ],
        [
            'Right moves the ship',
            async () => {
                if (process.env.FOTOS)
                    await pagina.screenshot({path: process.env.FOTOS + '/nivel.png'});
                await mueve_a_la_derecha(pagina, async () => {
                    await pagina.keyboard.down('ArrowRight');
                    await espera(1000);
                    await pagina.keyboard.up('ArrowRight');
                });
                const y = await pagina.evaluate(() => window.scrollY);
                comprueba(y === 0, `the page scrolled to ${y}`);
            }
        ],
        [
            'in full screen at 960 x 720 and 1920 x 1080 the picture fills it, 4:3',
            async () => {
                await pagina.setViewportSize({width: 960, height: 720});
                await pagina.click('#pantalla_completa');
                await pagina.waitForFunction(() => document.fullscreenElement !== null);
                for (const [ancho, alto, lienzo] of [
                         [960, 720, [0, 0, 960, 720]], [1920, 1080, [240, 0, 1440, 1080]]]) {
                    await pagina.setViewportSize({width: ancho, height: alto});
                    await espera(4000);  // the status over the picture has gone
                    const t = await tamano_lienzo(pagina);
                    comprueba(
                        t.every((v, i) => Math.abs(v - lienzo[i]) <= 1),
                        `at ${ancho} x ${alto} the canvas is ${t}`);
                    // Both ways, so that the ship is moving all along.
                    const ocupado = await mide_ocupacion(pagina);
                    for (const tecla of ['ArrowLeft', 'ArrowRight']) {
                        await pagina.keyboard.down(tecla);
                        await espera(1500);
                        await pagina.keyboard.up(tecla);
                    }
                    cifras.push(`the page's main thread busy ${
                        (100 * (await ocupado())).toFixed(1)} % of the time in the level, ${
                                                            ''}in full screen at ${ancho} x ${
                        alto} (picture ${lienzo[2]} x ${lienzo[3]}; goal: at most 3 %)`);
                }
            }
        ],
        [
            'in full screen Esc ends the game, and the page says so over the picture',
            async () => {
                await pagina.keyboard.press('Escape', {delay: 100});
                await espera_fin(pagina, 'brol1', 'es');
                comprueba(
                    await pagina.evaluate(() => document.fullscreenElement !== null),
                    'Esc left full screen');
                const bloqueos = await pagina.evaluate(() => JSON.stringify(window.bloqueos));
                comprueba(bloqueos === '[["Escape"]]', `Esc kept as ${bloqueos}`);
                const [dentro, opaco] = await pagina.evaluate(() => {
                    const e = document.getElementById('estado').getBoundingClientRect();
                    const l = document.getElementById('lienzo').getBoundingClientRect();
                    return [
                        e.top >= l.top && e.bottom <= l.bottom && e.left >= l.left &&
                            e.right <= l.right,
                        getComputedStyle(document.getElementById('estado')).opacity
                    ];
                });
                comprueba(dentro, 'the status is not over the picture');
                await espera(4000);
                comprueba(
                    await pagina.locator('#estado').isVisible() && opaco === '1',
                    'the status went');
                await pagina.evaluate(() => document.exitFullscreen());
                comprueba(errores.length === 0, 'page errors: ' + errores.join('; '));
            }
        ],
    ]);

    let total = 0;
    for (const [direccion, bytes] of bajadas) {
        total += bytes;
        cifras.push(`  ${new URL(direccion).pathname} ${bytes} bytes`);
    }
    cifras.unshift(`downloaded for brol1: ${total} bytes (${(total / 1024).toFixed(0)} KiB) in ${
        bajadas.size} files (at most 864 KiB)`);
    await contexto.close();

    // The time to the first picture, from a page that starts brol1 itself: nothing but the
    // page, the worker, the module and its data in the way.
    const contexto3 = await contexto_nuevo();
    const pagina3 = await contexto3.newPage();
    await pasos([
        [
            'brol1 named in the address starts at once',
            async () => {
                await pagina3.goto(base + '?programa=brol1');
                await primera_imagen(pagina3);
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
            'held, ▶▶ passes the title sequence in under a quarter of its time at real time',
            async () => {
                comprueba(titulo_s !== null, 'no time at real time to hold it against');
                const b = await pagina3.locator('#rapido').boundingBox();
                await pagina3.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
                const desde = Date.now();
                await pagina3.mouse.down();
                // A key now and then for the last picture's wait, which would otherwise take
                // the whole time.
                let nivel = false;
                while (!nivel && Date.now() - desde < 1000 * titulo_s) {
                    await pagina3.keyboard.press('Enter', {delay: 20});
                    await espera(100);
                    nivel = es_nivel(await muestras(pagina3));
                }
                const s = (Date.now() - desde) / 1000;
                await pagina3.mouse.up();
                comprueba(nivel, `no level after ${s.toFixed(1)} s`);
                comprueba(
                    s < titulo_s / 4,
                    `${s.toFixed(1)} s to the level, against ${
                        titulo_s.toFixed(1)} s at real time`);
                cifras.push(`fast forward: ${s.toFixed(1)} s from the warning to the level, ${
                    titulo_s.toFixed(1)} s at real time`);
                const a = await cuenta(pagina3);
                await espera(1000);
                const z = await cuenta(pagina3);
                const hz = (z.refresco - a.refresco) / ((z.momento - a.momento) / 1000);
                comprueba(
                    Math.abs(hz / 70.086 - 1) < 0.2, `let go, it runs at ${hz.toFixed(1)} Hz`);
            }
        ],
        [
            'the Parar button ends the program',
            async () => {
                await pagina3.click('#parar');
                await espera_fin(pagina3, 'brol1');
                comprueba(await pagina3.locator('#parar').isDisabled(), 'Parar still enabled');
            }
        ],
        [
            'a ♪ during a game asks first: kept, it plays on; ended, the sound plays',
            async () => {
                await pagina3.click('#boton_brol1');
                await pagina3.waitForFunction(() => window.brol.programa === 'brol1');
                const abierta = () =>
                    pagina3.evaluate(() => document.getElementById('pregunta').open);
                await pagina3.click('button[data-efecto="2"]');
                comprueba(await abierta(), 'no question');
                await pagina3.click('#pregunta button[value="seguir"]');
                await espera(500);
                comprueba(!(await abierta()), 'the question stays');
                const sigue = await pagina3.evaluate(() => window.brol.programa);
                comprueba(sigue === 'brol1', `after "keep playing", ${sigue} runs`);
                await pagina3.click('button[data-efecto="2"]');
                comprueba(await abierta(), 'no question the second time');
                await pagina3.click('#pregunta button[value="terminar"]');
                await pagina3.waitForFunction(() => window.brol.programa === 'efectos');
                await espera_fin(pagina3, 'efectos');
            }
        ],
    ]);
    await contexto3.close();

    // The page's language is the browser's: Spanish for any Spanish, English for the rest.
    await pasos([[
        'the page speaks Spanish to es-*, English to the rest',
        async () => {
            for (const [locale, idioma] of [
                     ['es-ES', 'es'], ['es-419', 'es'], ['es', 'es'], ['en-GB', 'en'],
                     ['fr-FR', 'en'], ['eu', 'en']]) {
                const c = await contexto_nuevo({locale});
                const pg = await c.newPage();
                await pg.goto(base);
                const lengua = await pg.evaluate(() => navigator.language);
                comprueba(lengua === locale, `navigator.language is ${lengua}, not ${locale}`);
                try {
                    await se_presenta(pg, idioma);
                } catch (e) {
                    throw new Error(`${locale}: ${e.message}`);
                }
                await c.close();
            }
        }
    ]]);

    // How the pictures are shown: the figures, the pacing, the CRT look, remembered.
    const contexto9 = await contexto_nuevo();
    const pagina9 = await contexto9.newPage();
    const errores9 = [];
    pagina9.on('pageerror', e => errores9.push(e.message));
    await pasos([
        [
            'on request the status line shows the figures: the display\'s rate, the refreshes shown, left out and blended, the delays, the sound',
            async () => {
                await pagina9.goto(base);
                await pagina9.click('#boton_brol1');
                await primera_imagen(pagina9);
                await pagina9.waitForFunction(
                    () => window.brol.sonido === 'running', null, {timeout: 5000});
                comprueba(
                    lee_cifras(await estado_pagina(pagina9)) === null, 'figures before any asked');
                await pagina9.click('#cifras');
                const [c, texto] = await cifras_leidas(pagina9);
                comprueba(c.hz > 0 && c.mostrados > 0, `no display or pictures: "${texto}"`);
                // Exact: never a mix, at most one refresh a vsync; all the machine's refreshes
                // shown or left out.
                comprueba(c.mezclados === 0, `${c.mezclados} blended a second in exact pacing`);
                comprueba(c.mostrados <= c.hz + 1, `${c.mostrados} shown on ${c.hz} Hz`);
                comprueba(
                    Math.abs(c.mostrados + c.omitidos - 70.086) < 7,
                    `${c.mostrados} shown and ${c.omitidos} left out of 70 refreshes a second`);
                comprueba(c.p99 <= c.peor && c.peor < 100, `delays of ${c.p99} and ${c.peor} ms`);
                comprueba(
                    c.cola !== null && c.cola > 0 && c.minima <= c.maxima,
                    `no sound's queue in "${texto}"`);
                cifras.push(`the status line's figures in exact pacing: ${texto}`);
                await pagina9.click('#ritmo');
                const [m, con_mezcla] = await cifras_leidas(pagina9);
                comprueba(m.mezclados > m.hz / 2, `${m.mezclados} blended a second on ${m.hz} Hz`);
                cifras.push(`and in blend: ${con_mezcla}`);
                await pagina9.click('#ritmo');
                await pagina9.click('#cifras');
                const linea = await estado_pagina(pagina9);
                comprueba(linea === textos.en.marcha, `turned off, the status reads "${linea}"`);
                await pagina9.click('#parar');
                await espera_fin(pagina9, 'brol1');
            }
        ],
        [
            'with the CRT look the odd lines of the 400 are darker by its ratio, and the picture keeps its average colour',
            async () => {
                await pagina9.click('#boton_brol2');
                await pagina9.waitForFunction(() => window.brol.programa === 'brol2');
                await primera_imagen(pagina9);
                await espera(500);
                const [nitida, ancho, alto] = await lienzo_entero(pagina9);
                await pagina9.click('#aspecto');
                await espera(500);
                const [crt] = await lienzo_entero(pagina9);
                await pagina9.click('#aspecto');
                await espera(500);
                const [otra_vez] = await lienzo_entero(pagina9);
                const a = lineas_y_media(nitida, ancho, alto), b = lineas_y_media(crt, ancho, alto);
                const razon = b.razon / a.razon;
                // Bright colours fill the dark line a little, as on a tube.
                comprueba(
                    razon > oscura_crt - 0.02 && razon < oscura_crt + 0.08,
                    `odd lines ${razon.toFixed(3)} as bright as even ones, not ${oscura_crt}`);
                const desvio = Math.max(...a.media.map((v, c) => Math.abs(b.media[c] / v - 1)));
                comprueba(
                    desvio < 0.04, `the average colour moved by ${(100 * desvio).toFixed(1)} %`);
                const distintas = otra_vez.filter((p, i) => p.some((v, k) => v !== nitida[i][k]));
                comprueba(distintas.length === 0, `sharp again, ${distintas.length} pixels differ`);
                cifras.push(`the CRT look at ${ancho} x ${alto}: odd lines ${
                    razon.toFixed(3)} as bright as even ones (${oscura_crt} stated), mean colour ${
                    b.media.map(v => v.toFixed(1))} against ${a.media.map(v => v.toFixed(1))}`);
            }
        ],
        [
            'the pacing and the look are remembered',
            async () => {
                await pagina9.click('#ritmo');
                await pagina9.click('#aspecto');
                await pagina9.reload();
                const ajustes = await pagina9.evaluate(() => window.brol.ajustes);
                comprueba(
                    ajustes.ritmo === 'mezcla' && ajustes.aspecto === 'crt',
                    `after a reload ${JSON.stringify(ajustes)}`);
                for (const [boton, texto] of [
                         ['#ritmo', 'Pacing: blend'], ['#aspecto', 'Look: CRT']]) {
                    const leido = await pagina9.locator(boton).textContent();
                    comprueba(leido === texto, `${boton} reads "${leido}"`);
                }
                await pagina9.click('#ritmo');
                await pagina9.click('#aspecto');
                await pagina9.reload();
                const otra = await pagina9.evaluate(() => window.brol.ajustes);
                comprueba(
                    otra.ritmo === 'exacto' && otra.aspecto === 'nitido',
                    `set back, ${JSON.stringify(otra)}`);
                comprueba(errores9.length === 0, 'page errors: ' + errores9.join('; '));
            }
        ],
    ]);
    await contexto9.close();

    const contexto2 = await contexto_nuevo();
    const pagina2 = await contexto2.newPage();
    const errores2 = [];
    pagina2.on('pageerror', e => errores2.push(e.message));
    await pasos([
        [
            'brol2 shows its picture and sprite',
            async () => {
                await pagina2.goto(base);
                await pagina2.click('#boton_brol2');
                await primera_imagen(pagina2);
                await espera(500);
                comprueba(
                    parte(await muestras(pagina2), no_negro) > 0.5, 'the picture does not show');
            }
        ],
        [
            'arrows move brol2\'s sprite',
            () => solo_el_sprite(
                pagina2,
                async () => {
                    for (let i = 0; i < 10; ++i)
                        await pagina2.keyboard.press('ArrowRight', {delay: 30});
                }),
        ],
        [
            'a still picture is not drawn again, nor any while the page is hidden',
            async () => {
                const antes = await cuenta(pagina2);
                await espera(1000);
                const quieta = await cuenta(pagina2);
                comprueba(
                    quieta.dibujados === antes.dibujados,
                    `${quieta.dibujados - antes.dibujados} pictures of a still screen`);
                const oculta = visible => pagina2.evaluate(v => {
                    Object.defineProperty(
                        document, 'visibilityState',
                        {value: v ? 'visible' : 'hidden', configurable: true});
                    document.dispatchEvent(new Event('visibilitychange'));
                }, visible);
                await oculta(false);
                await espera(200);
                const desde = await cuenta(pagina2);
                for (let i = 0; i < 5; ++i) await pagina2.keyboard.press('ArrowLeft', {delay: 30});
                await espera(300);
                const escondida = await cuenta(pagina2);
                await oculta(true);
                for (let i = 0; i < 5; ++i) await pagina2.keyboard.press('ArrowLeft', {delay: 30});
                await espera(300);
                const vuelta = await cuenta(pagina2);
                comprueba(escondida.refresco > desde.refresco + 20, 'the machine stopped');
                comprueba(
                    escondida.dibujados === desde.dibujados,
                    `${escondida.dibujados - desde.dibujados} pictures drawn while hidden`);
                comprueba(vuelta.dibujados > escondida.dibujados, 'none drawn when shown again');
            }
        ],
        [
            'full screen shows the picture 4:3 in the middle',
            async () => {
                await pagina2.click('#pantalla_completa');
                await pagina2.waitForFunction(
                    () => document.fullscreenElement !== null, null, {timeout: 5000});
                await espera(500);
                const t = await tamano_lienzo(pagina2);
                comprueba(
                    [40, 0, 1200, 900].every((v, i) => Math.abs(t[i] - v) <= 1),
                    `the canvas is ${t}`);
                const m = await muestras(pagina2);
                comprueba(parte(m, no_negro) > 0.5, 'the picture does not fill the canvas');
                await pagina2.evaluate(() => document.exitFullscreen());
                await pagina2.waitForFunction(() => document.fullscreenElement === null);
            }
        ],
        [
            'Ctrl+Q ends brol2 and the page says so',
            async () => {
                await pagina2.keyboard.down('Control');
                await pagina2.keyboard.press('KeyQ', {delay: 50});
                await pagina2.keyboard.up('Control');
                await espera_fin(pagina2, 'brol2');
                comprueba(errores2.length === 0, 'page errors: ' + errores2.join('; '));
            }
        ],
    ]);
    await contexto2.close();

    // A key script on the page: its keys reach the machine at their refreshes, in the wait
    // after each, as the page's own keys do; then the pictures change at the same refreshes as
    // headless, the first one refresh after the first key.
    await pasos([[
        'a key script on the page changes the pictures at the refreshes it does headless',
        async () => {
            const texto = [
                '300 right down', '330 right up', '360 down down', '362 down up', '400 left down',
                '460 left up', '461 up down', '470 up up'
            ].join('\n');
            const eventos = eventos_pagina(texto);
            const desde = eventos[0].refresco - 50, hasta = 520;
            const nativos = cambios_nativos(join(dirname(efectos), 'brol2'), texto + '\n', hasta)
                                .filter(k => k >= desde);
            comprueba(
                nativos[0] === eventos[0].refresco + 1,
                `headless, the first picture after the key is refresh ${nativos[0]}`);
            const c = await contexto_nuevo();
            const pg = await c.newPage();
            await pg.goto(base + '?programa=brol2');
            await pg.waitForFunction(() => window.brol.programa === 'brol2');
            await pg.evaluate(e => window.brol.guion(e), eventos);
            const dado = await cuenta(pg);
            comprueba(dado.refresco < desde, `the script came at refresh ${dado.refresco}`);
            let ahora = dado;
            while (ahora.refresco <= hasta) {
                await espera(250);
                ahora = await cuenta(pg);
            }
            await c.close();
            const en_pagina = ahora.cuadros.filter(k => k >= desde && k < hasta);
            comprueba(
                en_pagina.join() === nativos.join(),
                `the page's pictures changed at refreshes ${en_pagina.join(', ')}, headless at ${
                    nativos.join(', ')}`);
        }
    ]]);

    // A renderer in software draws with the 2D canvas, which shows brol2's still picture as
    // WebGL does at the middle of every one of its pixels.
    await pasos([[
        'a software renderer takes the 2D canvas, and its picture is WebGL\'s at every pixel',
        async () => {
            const vistas = {};
            for (const [forzada, nombre] of Object.entries(nombres_renderizador)) {
                const c = await contexto_nuevo();
                await c.addInitScript(renderizador, nombre);
                const pg = await c.newPage();
                await pg.goto(base + '?programa=brol2');
                await primera_imagen(pg);
                await espera(500);
                const dibuja = await pg.evaluate(() => window.brol.via);
                comprueba(dibuja === forzada, `renderer "${nombre}": drawn with ${dibuja}`);
                vistas[forzada] = await muestras(pg, 320, 200);
                await c.close();
            }
            const distintas =
                vistas['2d'].filter((p, i) => p.some((v, k) => v !== vistas.webgl[i][k])).length;
            comprueba(parte(vistas.webgl, no_negro) > 0.5, 'no picture with WebGL');
            comprueba(distintas === 0, `${distintas} of 64000 pixels differ`);
        }
    ]]);

    // The 2D canvas's two scalers, with wasm's SIMD and without, make the same pixels, whatever
    // the sizes and the blend; a browser without SIMD takes the one without.
    await pasos([[
        'the 2D canvas\'s scalers with SIMD and without make the same pixels',
        async () => {
            const carga = async fichero => {
                const respuesta = await fetch(base + fichero);
                const {instance} = await WebAssembly.instantiate(await respuesta.arrayBuffer(), {
                    env: {emscripten_notify_memory_growth() {}},
                    wasi_snapshot_preview1: {proc_exit() {}},
                });
                instance.exports._initialize();
                return instance.exports;
            };
            const escaladores = [await carga('escalado.wasm'), await carga('escalado_simd.wasm')];
            // [picture, box, the second picture's share]: growing, shrinking, the text screen.
            const casos = [
                [320, 200, 968, 726, 0], [320, 200, 968, 726, 77], [640, 400, 1440, 1080, 0],
                [320, 200, 300, 190, 128], [320, 200, 1921, 1441, 256], [37, 11, 101, 53, 200]
            ];
            for (const [ancho, alto, ancho_caja, alto_caja, peso] of casos) {
                const hechas = escaladores.map(e => {
                    const n = ancho * alto;
                    const p = [0, 1].map(cual => e.reserva_pixeles(cual, n));
                    const destino = e.reserva_pixeles(2, ancho_caja * alto_caja);
                    const memoria = new Uint32Array(e.memory.buffer);
                    let azar = 12345;
                    for (let i = 0; i < n; ++i) {
                        azar = (azar * 1103515245 + 12345) >>> 0;
                        memoria[p[0] / 4 + i] = azar;
                        memoria[p[1] / 4 + i] = azar ^ 0x5a5a5a5a;
                    }
                    e.escala_pixeles(ancho, alto, peso, ancho_caja, alto_caja);
                    return new Uint32Array(e.memory.buffer, destino, ancho_caja * alto_caja);
                });
                const distintos = hechas[0].filter((v, i) => v !== hechas[1][i]).length;
                comprueba(
                    distintos === 0,
                    `${ancho} x ${alto} to ${ancho_caja} x ${alto_caja}, share ${peso}: ` +
                        `${distintos} pixels differ`);
            }
        }
    ]]);
    await pasos([[
        'a browser without wasm\'s SIMD or OffscreenCanvas draws with the scaler without SIMD',
        async () => {
            const c = await contexto_nuevo({serviceWorkers: 'block'});
            await c.addInitScript(renderizador, nombres_renderizador['2d']);
            // The page draws itself, where the script below reaches.
            await c.addInitScript(() => {
                delete HTMLCanvasElement.prototype.transferControlToOffscreen;
                const valida = WebAssembly.validate;
                // The only module the page checks is the SIMD probe.
                WebAssembly.validate = bytes => bytes.length > 64 && valida(bytes);
            });
            const pedidos = [];
            c.on('request', r => pedidos.push(r.url().replace(/.*\//, '')));
            const pg = await c.newPage();
            await pg.goto(base + '?programa=brol2');
            await primera_imagen(pg);
            await espera(500);
            comprueba(parte(await muestras(pg), no_negro) > 0.5, 'the picture does not show');
            const escaladores = pedidos.filter(f => f.startsWith('escalado'));
            comprueba(
                escaladores.join(' ') === 'escalado.wasm', `fetched ${escaladores.join(', ')}`);
            await c.close();
        }
    ]]);

    // efectos: each button plays its sound through the page's speaker, the same as the native
    // program's WAV, with no gap in the speaker's output.
    const contexto5 = await contexto_nuevo();
    await contexto5.addInitScript(graba_audio);
    const pagina5 = await contexto5.newPage();
    await pagina5.goto(base);
    const botones = await pagina5.locator('button[data-efecto]').all();
    await pasos(botones.map(
        (boton, i) =>
            [`efectos ${i + 1} plays its sweep, as long as the native one's, with no gap`,
             async () => {
                 // Recording starts with the sound, on the first click.
                 const desde = i === 0 ? 0 : await grabadas(pagina5);
                 await boton.click();
                 await espera_fin(pagina5, 'efectos');
                 await espera(500);  // what the speaker still has to play
                 const oido = await grabacion(pagina5, desde);
                 comprueba(oido.rate === 48000, `the page plays at ${oido.rate} Hz`);
                 const nativo = wav_nativo(efectos, i + 1);
                 const [a, b] = tramo(oido.muestras), [c, d] = tramo(nativo);
                 comprueba(a >= 0, 'nothing heard');
                 const ms = x => (1000 * x / 48000).toFixed(0);
                 comprueba(
                     Math.abs((b - a) - (d - c)) <= 480,
                     `a sound of ${ms(b - a)} ms, the native one ${ms(d - c)} ms`);
                 // The speaker's worklet found its queue short at no quantum.
                 const v = await pagina5.evaluate(() => window.brol.cifras_sonido());
                 comprueba(v !== null, 'no speaker');
                 const r = parecido(oido.muestras, nativo);
                 comprueba(
                     r > 0.9,
                     `the sound is not the native one's (correlation ${
                         r.toFixed(3)}, the speaker's ratio ${v.razon})`);
                 comprueba(
                     v.faltas === 0 && v.vacios === 0,
                     `${v.faltas} gaps in the speaker's output, ${v.vacios} underruns`);
                 cifras.push(`efectos ${i + 1}: ${ms(b - a)} ms heard, ${
                     ms(d - c)} ms native, correlation ${r.toFixed(3)}; the speaker's queue ${
                     v.cola_minima_ms.toFixed(1)} to ${v.cola_maxima_ms.toFixed(1)} ms (target ${
                     v.objetivo_ms.toFixed(
                         0)}), ratio ${v.razon.toFixed(5)}, ${v.descartadas} samples left out`);
             },
    ]));
    await contexto5.close();

    // A phone, upright and sideways: the on-screen pad plays both programs.
    for (const [ancho, alto, idioma] of [[390, 844, 'es'], [844, 390, 'en']]) {
        const contexto6 = await contexto_de({
            viewport: {width: ancho, height: alto},
            locale: idioma === 'es' ? 'es-ES' : 'en-US',
            hasTouch: true,
            isMobile: true,
            deviceScaleFactor: 3
        });
        const pagina6 = await contexto6.newPage();
        const errores6 = [];
        pagina6.on('pageerror', e => errores6.push(e.message));
        const toque = dedos(pagina6);
        const derecha = '#cruceta [data-x="1"][data-y="0"]';
        const abajo_izquierda = '#cruceta [data-x="-1"][data-y="1"]';
        const fuego = '#acciones [data-teclas="Space"]';
        await pasos([
            [
                `${ancho} x ${
                    alto}: the page fits, with buttons for fingers, and presents the game and its controls`,
                async () => {
                    await pagina6.goto(base);
                    await cabe(pagina6, 44);
                    await se_presenta(pagina6, idioma);
                }
            ],
            [
                `${ancho} x ${alto}: a tap on Intro passes the title`,
                async () => {
                    await pagina6.locator('#boton_brol1').tap();
                    await primera_imagen(pagina6);
                    await espera(500);
                    // Upright, a tap on the picture; sideways, the pad's Intro.
                    await hasta_el_nivel(
                        pagina6,
                        () => pagina6.locator(alto > ancho ? '#lienzo' : '[data-teclas="Enter"]')
                                  .tap());
                    await cabe(pagina6, 44);
                }
            ],
            [
                `${ancho} x ${alto}: holding the pad's right moves the ship right`,
                () => mueve_a_la_derecha(pagina6, () => toque.sostiene([derecha], 1000)),
            ],
            [
                `${ancho} x ${alto}: holding right and fire together moves it and fires`,
                () => mueve_y_dispara(
                    pagina6, () => toque.sostiene([abajo_izquierda], 1000),
                    () => toque.sostiene([fuego], 2500),
                    () => toque.sostiene([derecha, fuego], 2500)),
            ],
            [
                `${ancho} x ${alto}: the pad moves brol2's sprite`,
                async () => {
                    await pagina6.locator('#boton_brol2').tap();
                    await pagina6.waitForFunction(() => window.brol.programa === 'brol2');
                    await primera_imagen(pagina6);
                    await espera(500);
                    await solo_el_sprite(pagina6, () => toque.sostiene([derecha], 300));
                    await cabe(pagina6, 44);
                    await toque.sostiene(['#acciones [data-teclas="ControlLeft KeyQ"]'], 200);
                    await espera_fin(pagina6, 'brol2', idioma);
                    comprueba(errores6.length === 0, 'page errors: ' + errores6.join('; '));
                }
            ],
        ]);
        await contexto6.close();
    }

    // A gamepad, through a stand-in for navigator.getGamepads(): a standard one whose buttons
    // and axes the test sets.
    const contexto7 = await contexto_nuevo();
    await contexto7.addInitScript(() => {
        const mando = {
            id: 'de prueba',
            index: 0,
            connected: true,
            mapping: 'standard',
            timestamp: 0,
            buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
            axes: [0, 0, 0, 0],
        };
        navigator.getGamepads = () => [mando, null, null, null];
        window.mando = (boton, valor) => {
            if (boton === 'x' || boton === 'y')
                mando.axes[boton === 'x' ? 0 : 1] = valor;
            else
                mando.buttons[boton] = {pressed: valor > 0, touched: valor > 0, value: valor};
            mando.timestamp = performance.now();
        };
        window.addEventListener('load', () => window.dispatchEvent(new Event('gamepadconnected')));
    });
    const pagina7 = await contexto7.newPage();
    const pulsa = async (boton, ms) => {
        await pagina7.evaluate(b => window.mando(b, 1), boton);
        await espera(ms);
        await pagina7.evaluate(b => window.mando(b, 0), boton);
        await espera(100);
    };
    await pasos([
        [
            'a gamepad\'s Start passes the title',
            async () => {
                await pagina7.goto(base + '?programa=brol1');
                await primera_imagen(pagina7);
                await espera(500);
                await hasta_el_nivel(pagina7, () => pulsa(9, 150));
            }
        ],
        [
            'its left stick moves the ship right',
            () => mueve_a_la_derecha(pagina7, () => pulsa('x', 1000)),
        ],
        [
            'its cross, with A, moves the ship and fires',
            () => mueve_y_dispara(
                pagina7,
                async () => {
                    await pagina7.evaluate(() => window.mando(14, 1));
                    await pulsa(13, 1000);
                    await pagina7.evaluate(() => window.mando(14, 0));
                },
                () => pulsa(0, 2500),
                async () => {
                    await pagina7.evaluate(() => window.mando(15, 1));
                    await pulsa(0, 2500);
                    await pagina7.evaluate(() => window.mando(15, 0));
                }),
        ],
        [
            'its Back ends the game',
            async () => {
                await pulsa(8, 150);
                await espera_fin(pagina7, 'brol1');
            }
        ],
    ]);
    await contexto7.close();

    // After one visit, the page and brol1 come from the service worker, with no network.
    const contexto8 = await contexto_nuevo();
    // An older build's cache, there before the first visit.
    await contexto8.addInitScript(() => {
        if (sessionStorage.getItem('viejo')) return;
        sessionStorage.setItem('viejo', '1');
        caches.open('brol-0123456789abcdef').then(c => c.put('index.html', new Response('viejo')));
    });
    const pagina8 = await contexto8.newPage();
    const de_la_red = [];
    pagina8.on('response', r => {
        if (!r.fromServiceWorker() && !r.url().startsWith('data:')) de_la_red.push(r.url());
    });
    await pasos([
        [
            'after one visit the service worker keeps the page and the programs, in place of an older build\'s',
            async () => {
                await pagina8.goto(base);
                // It takes the page once it is in place and the older caches are gone.
                await pagina8.waitForFunction(
                    () => navigator.serviceWorker.controller !== null, null, {timeout: 20000});
                const [nombres, claves, ...guardado] = await pagina8.evaluate(async () => {
                    const nombres = await caches.keys();
                    const c = await caches.open(nombres[0]);
                    let bytes = 0;
                    const claves = await c.keys();
                    for (const k of claves)
                        bytes += (await (await c.match(k)).arrayBuffer()).byteLength;
                    return [nombres, claves.map(k => k.url), claves.length, bytes];
                });
                comprueba(
                    nombres.length === 1 && /^brol-[0-9a-f]{16}$/.test(nombres[0]),
                    `the caches are ${nombres}`);
                const faltan = (await ficheros_guardados(base))
                                   .map(f => new URL(f, base).href)
                                   .filter(f => !claves.includes(f));
                comprueba(faltan.length === 0, 'not kept: ' + faltan.join(' '));
                cifras.push(`kept by the service worker: ${guardado[0]} files, ${
                    guardado[1]} bytes (${(guardado[1] / 1024).toFixed(0)} KiB)`);
            }
        ],
        [
            'with no network a reload still plays brol1 to the level',
            async () => {
                await contexto8.setOffline(true);
                de_la_red.length = 0;
                await pagina8.reload();
                await pagina8.click('#boton_brol1');
                await primera_imagen(pagina8);
                await hasta_el_nivel(pagina8, () => pagina8.keyboard.press('Enter', {delay: 100}));
                comprueba(de_la_red.length === 0, 'from the network: ' + de_la_red.join(' '));
                await pagina8.click('#parar');
                await espera_fin(pagina8, 'brol1');
            }
        ],
    ]);
    await contexto8.close();

    // Browsers without WebAssembly, Web Audio, the Keyboard Lock API, or OffscreenCanvas and
    // WebGL.
    const contexto4 = await contexto_nuevo();
    let anterior = null;
    const sin = async preparacion => {
        if (anterior) await anterior.close();
        anterior = await contexto4.newPage();
        await anterior.addInitScript(preparacion);
        return anterior;
    };
    // brol2 runs and shows its picture, and Parar ends it.
    const brol2_se_ve = async pagina => {
        await pagina.goto(base);
        await pagina.click('#boton_brol2');
        await primera_imagen(pagina);
        await espera(500);
        comprueba(parte(await muestras(pagina), no_negro) > 0.5, 'the picture does not show');
        await solo_el_sprite(pagina, () => pagina.keyboard.press('ArrowDown', {delay: 30}));
        await pagina.click('#parar');
        await espera_fin(pagina, 'brol2');
    };
    await pasos([[
        'without WebAssembly the page says so',
        async () => {
            const sin_wasm = await sin(() => delete window.WebAssembly);
            await sin_wasm.goto(base);
            const aviso = await sin_wasm.locator('#aviso').textContent();
            comprueba(aviso.includes('has no WebAssembly'), `the warning reads "${aviso}"`);
            comprueba(await sin_wasm.locator('#boton_brol1').isDisabled(), 'brol1 can be started');
        }
    ]]);
    await pasos([[
        'without Web Audio the page says so, and brol2 runs silent',
        async () => {
            const sin_audio = await sin(() => {
                delete window.AudioContext;
                delete window.webkitAudioContext;
            });
            await sin_audio.goto(base);
            const aviso = await sin_audio.locator('#aviso').textContent();
            comprueba(aviso.includes('has no Web Audio'), `the warning reads "${aviso}"`);
            await brol2_se_ve(sin_audio);
        }
    ]]);
    await pasos([[
        'without the Keyboard Lock API, full screen says that the first Esc leaves it',
        async () => {
            const sin_bloqueo =
                await sin(() => Object.defineProperty(navigator, 'keyboard', {value: undefined}));
            await sin_bloqueo.goto(base);
            await sin_bloqueo.click('#boton_brol2');
            await primera_imagen(sin_bloqueo);
            await sin_bloqueo.click('#pantalla_completa');
            await sin_bloqueo.waitForFunction(
                () => document.getElementById('estado').textContent.includes(
                    'the first time you press Esc'),
                null, {timeout: 5000});
            await sin_bloqueo.evaluate(() => document.exitFullscreen());
            await sin_bloqueo.click('#parar');
            await espera_fin(sin_bloqueo, 'brol2');
        }
    ]]);
    await pasos([[
        'without OffscreenCanvas the page draws brol2 itself',
        async () => brol2_se_ve(
            await sin(() => delete HTMLCanvasElement.prototype.transferControlToOffscreen)),
    ]]);
    await pasos([[
        'without WebGL either, on the 2D canvas',
        async () => brol2_se_ve(await sin(() => {
            delete HTMLCanvasElement.prototype.transferControlToOffscreen;
            const contexto = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function(tipo, ...resto) {
                return tipo === 'webgl' ? null : contexto.call(this, tipo, ...resto);
            };
        })),
    ]]);
    await pasos([[
        'a 2D canvas whose scaler does not load ends the program and says so',
        async () => {
            const c = await navegador.newContext({locale: 'en-US', serviceWorkers: 'block'});
            await c.addInitScript(renderizador, nombres_renderizador['2d']);
            await c.route(/escalado.*\.wasm$/, ruta => ruta.abort());
            const pagina = await c.newPage();
            await pagina.goto(base);
            await pagina.click('#boton_brol2');
            await espera_texto(
                pagina, 'Could not load Sprite test: could not load escalado_simd.wasm', 10000);
            await c.close();
        }
    ]]);
    await contexto4.close();
} finally {
    await navegador.close();
}

console.log('figures:');
for (const c of cifras) console.log('  ' + c);
console.log(`${aprobadas} passed, ${fallidas} failed`);
process.exit(fallidas ? 1 : 0);
