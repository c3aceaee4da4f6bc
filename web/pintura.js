// The page's drawing worker, one for each run of a program (a module worker): it draws the
// pictures that the program's worker sends on the canvas's OffscreenCanvas (pintor.js, with
// WebGL where the worker has it and the page chose it), apart from the machine, which a busy
// canvas would otherwise hold up. The first message brings the canvas, its size in device
// pixels, the way to draw, the pacing and the look, and the port the pictures come through; the
// others, new sizes {ancho, alto}, new settings {ajustes}, or {cifras: true}, which it answers
// with the presentation's figures {cifras}. It tells the page when it drew the first picture
// {momento}, or {falla} once it can draw no more (pintor.js), and gives each picture's pixels
// back to be filled again.
import {crea_pintor} from './pintor.js';

let pintor = null;

onmessage = e => {
    const m = e.data;
    if (!pintor) {
        let primera = true;
        pintor = crea_pintor(m.lienzo, m.via, m.ajustes, {
            al_pintar() {
                if (primera) postMessage({momento: performance.timeOrigin + performance.now()});
                primera = false;
            },
            suelta: datos => m.puerto.postMessage(datos, [datos.buffer]),
            falla: motivo => postMessage({falla: motivo}),
        });
        pintor.ajusta(m.ancho, m.alto);
        m.puerto.onmessage = f => pintor.recibe(f.data);
    } else if (m.ajustes) {
        pintor.cambia(m.ajustes);
    } else if (m.cifras) {
        postMessage({cifras: pintor.cifras()});
    } else {
        pintor.ajusta(m.ancho, m.alto);
    }
};
