// What reaches the running program: keys as KeyboardEvent.code names them, from the keyboard,
// the on-screen controls and the gamepad alike (the program's module makes them scan codes),
// and the mouse over the canvas. A key goes down when its first holder presses it and up when
// its last lets it go, so that no key goes up that did not go down.
import * as sonido from './sonido.js';

let programa = null;           // {envia(mensaje)}, or null
let codigos = new Set();       // the codes the program's keyboard has
const sostenidas = new Map();  // code -> who holds it: 'teclado', 'toque', 'mando', ...

export function conecta(p) {
    programa = p;
    codigos = new Set();
    sostenidas.clear();
}
export function pon_codigos(lista) {
    codigos = new Set(lista);
}

export function pulsa(codigo, quien) {
    const quienes = sostenidas.get(codigo) || new Set();
    if (!quienes.size && programa) programa.envia({tipo: 'tecla', codigo, pulsada: true});
    quienes.add(quien);
    sostenidas.set(codigo, quienes);
}
export function suelta(codigo, quien) {
    const quienes = sostenidas.get(codigo);
    if (!quienes || !quienes.delete(quien) || quienes.size) return;
    sostenidas.delete(codigo);
    if (programa) programa.envia({tipo: 'tecla', codigo, pulsada: false});
}
// Keys held when the page loses the focus would otherwise stay down for ever.
export function suelta_todas() {
    for (const [codigo, quienes] of sostenidas)
        for (const quien of [...quienes]) suelta(codigo, quien);
}

function tecla(e, pulsada) {
    if (!programa || !codigos.has(e.code)) return;
    // A button or a link with the focus keeps its keys, but a key held goes up in the machine.
    const foco = document.activeElement;
    const sostenida = (sostenidas.get(e.code) || new Set()).has('teclado');
    if (foco && foco.matches('button:not(.tecla), a[href], input, select, textarea') &&
        !(sostenida && !pulsada))
        return;
    // F keys stay the browser's (reload, full screen, tools); the others are the machine's,
    // and arrows and Space must not scroll the page.
    if (!/^F\d+$/.test(e.code)) e.preventDefault();
    sonido.prepara();
    if (e.repeat) return;  // the PC keyboard repeats by itself
    if (pulsada)
        pulsa(e.code, 'teclado');
    else
        suelta(e.code, 'teclado');
}
window.addEventListener('keydown', e => tecla(e, true));
window.addEventListener('keyup', e => tecla(e, false));
window.addEventListener('blur', suelta_todas);

// The mouse over the canvas moves the mouse driver's; a finger's tap on it is also Intro, for
// the title screens.
function raton(e) {
    const lienzo = e.target;
    if (!programa || lienzo.id !== 'lienzo') return;
    const r = lienzo.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    programa.envia({
        tipo: 'raton',
        x: (e.clientX - r.left) / r.width,
        y: (e.clientY - r.top) / r.height,
        botones: e.buttons & 7,
    });
}
const caja = document.getElementById('caja');
caja.addEventListener('pointermove', raton);
caja.addEventListener('pointerdown', e => {
    raton(e);
    sonido.prepara();
    if (e.pointerType === 'touch' && e.target.id === 'lienzo')
        pulsa('Enter', 'toque' + e.pointerId);
});
for (const evento of ['pointerup', 'pointercancel']) {
    caja.addEventListener(evento, e => {
        raton(e);
        sonido.prepara();
        suelta('Enter', 'toque' + e.pointerId);
    });
}
caja.addEventListener('contextmenu', e => e.preventDefault());
