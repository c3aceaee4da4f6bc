// The page's drawing worker, one for each run of a program: it draws the pictures that the
// program's worker sends on the canvas's OffscreenCanvas (pintor.js, with WebGL where the
// worker has it and the page chose it), apart from the machine, which a busy canvas would
// otherwise hold up. The first message brings the canvas, its size in device pixels, the way to
// draw and the port the pictures come through; the others, new sizes. It tells the page when it
// drew the first picture, and gives each picture's pixels back to be filled again.
'use strict';
importScripts('pintor.js');
let pintor = null;

onmessage = e => {
    const m = e.data;
    if (pintor) {
        pintor.ajusta(m.ancho, m.alto);
        return;
    }
    let primera = true;
    pintor = crea_pintor(m.lienzo, () => {
        if (primera) postMessage({momento: performance.timeOrigin + performance.now()});
        primera = false;
    }, m.via, datos => m.puerto.postMessage(datos, [datos.buffer]));
    pintor.ajusta(m.ancho, m.alto);
    m.puerto.onmessage = f => pintor.pinta(f.data.pixeles, f.data.ancho, f.data.alto);
};
