// The controls besides the keyboard, both sending the keyboard's keys: the on-screen pad of
// touch screens (a cross of eight directions and the buttons) and a gamepad in the standard
// layout: its cross and left stick are the arrows, A Space, B and Start Intro, Back Esc.
import {pulsa, suelta} from './entrada.js';
import * as sonido from './sonido.js';

const flechas = {
    x: ['ArrowLeft', null, 'ArrowRight'],
    y: ['ArrowUp', null, 'ArrowDown']
};

// The arrows of a direction (dx, dy from -1 to 1): one, or two for a diagonal.
function teclas_direccion(dx, dy) {
    return [flechas.x[dx + 1], flechas.y[dy + 1]].filter(Boolean);
}

// Holds the keys of `nuevas` for `quien` and lets go of the others of `antes`.
function cambia(antes, nuevas, quien) {
    for (const t of antes)
        if (!nuevas.includes(t)) suelta(t, quien);
    for (const t of nuevas)
        if (!antes.includes(t)) pulsa(t, quien);
    return nuevas;
}

// The cross: each finger on it holds the direction it points to from the middle, in eight
// sectors, and follows the finger as it slides; the middle holds none.
const cruceta = document.getElementById('cruceta');
const dedos = new Map();  // pointerId -> keys it holds
function direccion(e) {
    const r = cruceta.getBoundingClientRect();
    const x = (e.clientX - r.left) / r.width - 0.5, y = (e.clientY - r.top) / r.height - 0.5;
    if (Math.hypot(x, y) < 0.12) return [];
    const sector = Math.round(Math.atan2(y, x) / (Math.PI / 4));  // -4 to 4, 0 to the right
    return teclas_direccion(
        Math.round(Math.cos(sector * Math.PI / 4)), Math.round(Math.sin(sector * Math.PI / 4)));
}
function muestra_cruceta() {
    const todas = new Set([].concat(...dedos.values()));
    for (const s of cruceta.querySelectorAll('span[data-x]')) {
        const t = teclas_direccion(Number(s.dataset.x), Number(s.dataset.y));
        s.classList.toggle(
            'pulsada', t.length > 0 && t.every(k => todas.has(k)) && t.length === todas.size);
    }
}
cruceta.addEventListener('pointerdown', e => {
    cruceta.setPointerCapture(e.pointerId);
    sonido.prepara();
    dedos.set(e.pointerId, cambia([], direccion(e), 'cruceta' + e.pointerId));
    muestra_cruceta();
});
cruceta.addEventListener('pointermove', e => {
    if (!dedos.has(e.pointerId)) return;
    dedos.set(e.pointerId, cambia(dedos.get(e.pointerId), direccion(e), 'cruceta' + e.pointerId));
    muestra_cruceta();
});
for (const evento of ['pointerup', 'pointercancel']) {
    cruceta.addEventListener(evento, e => {
        if (!dedos.has(e.pointerId)) return;
        cambia(dedos.get(e.pointerId), [], 'cruceta' + e.pointerId);
        dedos.delete(e.pointerId);
        sonido.prepara();
        muestra_cruceta();
    });
}

// The buttons: each holds its keys, in order (Ctrl, then Q), while a finger is on it.
for (const boton of document.querySelectorAll('#acciones button')) {
    const teclas = boton.dataset.teclas.split(' ');
    const quien = 'boton ' + boton.dataset.teclas;
    const dentro = new Set();
    boton.addEventListener('pointerdown', e => {
        e.preventDefault();  // no focus, no text selection
        boton.setPointerCapture(e.pointerId);
        sonido.prepara();
        if (!dentro.size) teclas.forEach(t => pulsa(t, quien));
        dentro.add(e.pointerId);
        boton.classList.add('pulsada');
    });
    for (const evento of ['pointerup', 'pointercancel']) {
        boton.addEventListener(evento, e => {
            if (!dentro.delete(e.pointerId) || dentro.size) return;
            teclas.slice().reverse().forEach(t => suelta(t, quien));
            boton.classList.remove('pulsada');
            sonido.prepara();
        });
    }
}
for (const m of document.querySelectorAll('.mando'))
    m.addEventListener('contextmenu', e => e.preventDefault());

// The gamepads, read at every frame while one is connected.
const botones_mando = [
    [0, 'Space'], [1, 'Enter'], [9, 'Enter'], [8, 'Escape'], [12, 'ArrowUp'], [13, 'ArrowDown'],
    [14, 'ArrowLeft'], [15, 'ArrowRight']
];
const eje = v => (Math.abs(v) > 0.5 ? Math.sign(v) : 0);  // a stick's axis as an arrow
let del_mando = [], leyendo = false;
function lee_mandos() {
    const mandos = [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter(Boolean);
    const ahora = new Set();
    for (const m of mandos) {
        for (const [i, tecla] of botones_mando)
            if (m.buttons[i] && m.buttons[i].pressed) ahora.add(tecla);
        teclas_direccion(eje(m.axes[0]), eje(m.axes[1])).forEach(t => ahora.add(t));
    }
    // All held again at every frame, so that keys let go when the page lost the focus come
    // back down.
    for (const t of del_mando)
        if (!ahora.has(t)) suelta(t, 'mando');
    for (const t of ahora) pulsa(t, 'mando');
    del_mando = [...ahora];
    leyendo = mandos.length > 0;
    if (leyendo) requestAnimationFrame(lee_mandos);
}
window.addEventListener('gamepadconnected', () => {
    if (!leyendo) requestAnimationFrame(lee_mandos);
    leyendo = true;
});
