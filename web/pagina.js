// The page: runs brol1, brol2 or efectos on the canvas, from the one module of the three
// (brol.js, brol.wasm and their data files in brol.data), each run in a worker of its own, and
// tells what happens.
// Static files and relative addresses only, so that any plain web server serves it, and a
// service worker (servicio.js) keeps them for use with no network. index.html?programa=brol1
// starts a program at once.
import './mandos.js';

import * as entrada from './entrada.js';
import {lanza} from './programa.js';
import * as sonido from './sonido.js';

const estado = document.getElementById('estado');
const aviso = document.getElementById('aviso');
const juego = document.getElementById('juego');
const caja = document.getElementById('caja');
const pantalla = document.getElementById('pantalla');
const botones = document.querySelectorAll('button[data-programa], button[data-efecto]');
const completa = document.getElementById('pantalla_completa');
const parar = document.getElementById('parar');
let lienzo = document.getElementById('lienzo');
let actual = null;  // the running program (programa.js)
let visto = null;   // the last run, whose picture the canvas shows
let pedido = 0;     // the last program asked for: a later click wins

// `pasajero`: a message that goes after a while in full screen.
function dice(texto, pasajero = false) {
    estado.textContent = texto;
    estado.classList.remove('pasajero');
    if (pasajero) {
        void estado.offsetWidth;  // the fading starts again
        estado.classList.add('pasajero');
    }
}
function avisa(texto) {
    aviso.hidden = false;
    aviso.textContent += (aviso.textContent ? ' ' : '') + texto;
}

// What the tests read: the running program and how its pictures are drawn, when its first
// picture was drawn (performance.now()), its machine's refresh counter and the pictures it sent
// to be drawn (a promise), the sound's state and the speaker's figures (a promise).
window.brol = {
    get programa() {
        return actual ? actual.nombre : null;
    },
    get via() {  // how its pictures are drawn: 'webgl' or '2d'
        return actual ? actual.via : null;
    },
    get primera_imagen() {
        return actual ? actual.primera_imagen : null;
    },
    cuenta() {
        return actual ? actual.pregunta() : Promise.resolve(null);
    },
    get sonido() {
        return sonido.estado();
    },
    cifras_sonido() {
        return sonido.cifras();
    },
};

// The largest 4:3 box that fits where the canvas goes, with the status under it but in full
// screen, in CSS pixels and in device pixels.
function tamano() {
    const ancho = caja.clientWidth;
    let alto = caja.clientHeight;
    if (!juego.classList.contains('completa'))
        alto -= estado.offsetHeight + parseFloat(getComputedStyle(pantalla).rowGap);
    const w = Math.min(ancho, alto * 4 / 3), h = Math.min(alto, ancho * 3 / 4);
    const escala = window.devicePixelRatio || 1;
    return [
        Math.floor(w), Math.floor(h), Math.round(Math.floor(w) * escala),
        Math.round(Math.floor(h) * escala)
    ];
}
function ajusta() {
    const t = tamano();
    lienzo.style.width = t[0] + 'px';
    lienzo.style.height = t[1] + 'px';
    if (actual) actual.tamano(t[2], t[3]);
    return t.slice(2);
}
new ResizeObserver(ajusta).observe(caja);
ajusta();

// A canvas hands its drawing over once: each run gets a new one.
function lienzo_nuevo() {
    const nuevo = lienzo.cloneNode(false);
    lienzo.replaceWith(nuevo);
    lienzo = nuevo;
    return lienzo;
}

if (!sonido.hay_audio) avisa('Este navegador no tiene Web Audio: los programas irán sin sonido.');

async function arranca(nombre, argumentos = []) {
    const mio = ++pedido;
    if (actual) {
        actual.detiene();  // it ends at its next refresh
        await actual.fin;
    }
    if (mio !== pedido) return;
    dice(`Cargando ${nombre}…`);
    if (visto) visto.cierra();
    let p;
    try {
        p = visto = await lanza(nombre, argumentos, lienzo_nuevo(), ajusta());
    } catch (e) {
        if (mio === pedido) dice(`No se pudo cargar ${nombre}: ${e.message || e}`);
        return;
    }
    actual = p;
    p.pintada.then(vista);
    p.fin.then(vista);
    document.title = `${nombre} · brol`;
    document.documentElement.classList.add('jugando');
    lienzo.focus();
    dice(`${nombre} en marcha.`, true);
    parar.disabled = false;
    const r = await p.fin;
    let texto;
    if (r.tipo === 'fin') {
        texto = `El programa ha terminado (estado ${r.estado}).`;
        if (r.estado !== 0 && p.error) texto += ` ${p.error}`;  // what it said on the way out
    } else {
        texto = r.carga ? `No se pudo cargar ${nombre}: ${r.texto}` :
                          `El programa ha fallado: ${r.texto}`;
    }
    if (actual === p) {
        actual = null;
        entrada.conecta(null);
        parar.disabled = true;
        document.documentElement.classList.remove('jugando');
    }
    if (mio === pedido) {
        dice(texto);
        document.title = 'brol';
    }
}

for (const b of botones) {
    b.addEventListener('click', () => {
        sonido.prepara();
        if (b.dataset.efecto)
            arranca('efectos', [b.dataset.efecto]);
        else
            arranca(b.dataset.programa);
    });
}

// For a browser that keeps a program's keys for itself (Firefox quits with Ctrl+Q).
parar.addEventListener('click', () => {
    if (actual) actual.detiene();
});

document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') entrada.suelta_todas();
    if (actual) actual.envia({tipo: 'visible', visible: document.visibilityState !== 'hidden'});
});

// Full screen holds the canvas, the status and the on-screen controls. Esc reaches the
// program where the browser lets the page have it (the Keyboard Lock API); else the first
// Esc leaves full screen, and the page says so.
const pide_completa = juego.requestFullscreen || juego.webkitRequestFullscreen;
const en_completa = () => document.fullscreenElement || document.webkitFullscreenElement;
function cambia_completa() {
    juego.classList.toggle('completa', Boolean(en_completa()));
    if (!en_completa()) {
        if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
        return;
    }
    const bloqueo = navigator.keyboard && navigator.keyboard.lock;
    const texto = bloqueo ?
        'Pantalla completa: Esc llega al programa; para salir, mantén pulsada Esc.' :
        'Pantalla completa: la primera vez que pulses Esc, saldrás de ella.';
    if (actual) dice(texto, true);
    if (bloqueo) navigator.keyboard.lock(['Escape']).catch(() => {});
}
if (pide_completa) {
    completa.addEventListener('click', () => {
        sonido.prepara();
        Promise.resolve(pide_completa.call(juego)).catch(() => {});
        lienzo.focus();
    });
    document.addEventListener('fullscreenchange', cambia_completa);
    document.addEventListener('webkitfullscreenchange', cambia_completa);
} else {
    completa.disabled = true;
}

// The service worker that keeps the files, once the page has loaded and the first program
// started has shown its first picture, or ended: nothing else is then fetched meanwhile.
let servicio_registrado = false;
function registra_servicio() {
    if (servicio_registrado || !('serviceWorker' in navigator)) return;
    servicio_registrado = true;
    navigator.serviceWorker.register('servicio.js').catch(e => console.warn(e));
}
let cargada = false, primera_vista = false;
window.addEventListener('load', () => {
    cargada = true;
    if (pedido === 0 || primera_vista) registra_servicio();
});
function vista() {
    primera_vista = true;
    if (cargada) registra_servicio();
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
    typeof Worker !== 'function') {
    avisa('Este navegador no tiene WebAssembly: los programas no pueden funcionar en él.');
    botones.forEach(b => (b.disabled = true));
    completa.disabled = true;
    dice('');
} else {
    const inicial = new URLSearchParams(location.search).get('programa');
    if (inicial === 'brol1' || inicial === 'brol2') arranca(inicial);
}
