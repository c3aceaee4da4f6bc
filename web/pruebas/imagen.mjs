// What the page shows, as the tests read it: the canvas as the browser shows it (a screenshot,
// so through the browser's scaling), read back at the picture's own pixels, and what can be told
// from it: lit, coloured and white parts, the level, the ship and the beam.
import {lee_png} from './png.mjs';

// The canvas's screenshot as `ancho` x `alto` samples, [r, g, b] each, taken at the middle of
// each sample's place (where a pixel of the picture shows sharp). The screenshot has the
// screen's own pixels: at CSS pixels a phone's canvas is barely larger than the picture, and
// its pixels would be blends of their neighbours. It is read here, not in the page, whose
// memory and time are the page's own.
const sesiones = new WeakMap();
export async function muestras(pagina, ancho = 80, alto = 60) {
    if (!sesiones.has(pagina))
        sesiones.set(pagina, {
            cdp: await pagina.context().newCDPSession(pagina),
            escala: await pagina.evaluate(() => devicePixelRatio),
        });
    const {cdp, escala} = sesiones.get(pagina);
    const caja = await pagina.locator('#lienzo').boundingBox();
    const {data} = await cdp.send(
        'Page.captureScreenshot',
        {format: 'png', clip: {...caja, scale: escala}, optimizeForSpeed: true});
    const imagen = lee_png(Buffer.from(data, 'base64'));
    const r = [];
    for (let y = 0; y < alto; ++y) {
        const fila = Math.floor((y + 0.5) * imagen.alto / alto) * imagen.ancho;
        for (let x = 0; x < ancho; ++x) {
            const i = 3 * (fila + Math.floor((x + 0.5) * imagen.ancho / ancho));
            r.push([imagen.rgb[i], imagen.rgb[i + 1], imagen.rgb[i + 2]]);
        }
    }
    return r;
}

// Of a band of rows (fractions of the height), the share of samples that pass `prueba`.
export function parte(m, prueba, desde = 0, hasta = 1, ancho = 80) {
    const alto = m.length / ancho;
    let si = 0, todas = 0;
    for (let y = Math.floor(desde * alto); y < Math.ceil(hasta * alto); ++y) {
        for (let x = 0; x < ancho; ++x, ++todas) si += prueba(m[y * ancho + x]) ? 1 : 0;
    }
    return si / todas;
}
export const no_negro = ([r, g, b]) => r + g + b > 60;
export const colorido = ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b) > 60;
export const blanco = ([r, g, b]) => r > 190 && g > 190 && b > 190;

// The level's valley: its grass and trees make green the strongest colour of the screen.
export function es_nivel(m) {
    const s = [0, 0, 0];
    for (const p of m)
        for (let c = 0; c < 3; ++c) s[c] += p[c] / m.length;
    return s[1] > s[0] + 20 && s[1] > s[2] + 20;
}

// Across, in the band where the ship flies, the middle of the white of its hull.
export function centro_blanco(m, desde, hasta, ancho = 80) {
    const alto = m.length / ancho;
    let suma = 0, n = 0;
    for (let y = Math.floor(desde * alto); y < Math.ceil(hasta * alto); ++y) {
        for (let x = 0; x < ancho; ++x) {
            if (blanco(m[y * ancho + x])) suma += x, ++n;
        }
    }
    return n ? suma / n / ancho : null;
}

// The beam in a picture read at its own 320 x 200 pixels: three columns side by side, the outer
// two of one colour and the middle one of another, the same down at least `filas` rows. Where
// it is (its left column and its last row, just above the ship), or null.
export function rayo(m, filas = 15) {
    const igual = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
    const tres = (x, y) => [m[y * 320 + x], m[y * 320 + x + 1], m[y * 320 + x + 2]];
    for (let x = 0; x + 2 < 320; ++x) {
        let seguidas = 0;
        for (let y = 0; y < 200; ++y) {
            const [a, b, c] = tres(x, y);
            if (!igual(a, c) || igual(a, b)) {
                seguidas = 0;
                continue;
            }
            const [a0, b0] = y > 0 ? tres(x, y - 1) : [null, null];
            seguidas = seguidas && igual(a, a0) && igual(b, b0) ? seguidas + 1 : 1;
            if (seguidas >= filas && (y === 199 || !igual(tres(x, y + 1)[0], a))) return {x, y};
        }
    }
    return null;
}

// While `mientras` runs, where the beam shows in the pictures read. While fire is held it
// shows for 5 frames of every 11, so the pictures are read at random moments: at a steady pace
// they could keep falling in the frames without it.
export async function busca_rayo(pagina, mientras) {
    const vistos = [];
    let sigue = true;
    const lee = (async () => {
        while (sigue) {
            const r = rayo(await muestras(pagina, 320, 200));
            if (r) vistos.push(r);
            await new Promise(hecho => setTimeout(hecho, Math.random() * 160));
        }
    })();
    try {
        await mientras();
    } finally {
        sigue = false;
        await lee;
    }
    return vistos;
}
