// The page: runs brol1, brol2 or efectos on the canvas, from the one module of the three
// (brol.js, brol.wasm and their data files in brol.data), each run in a worker of its own, and
// tells what happens, in the browser's language (textos.js).
// Static files and relative addresses only, so that any plain web server serves it, and a
// service worker (servicio.js) keeps them for use with no network. index.html?programa=brol1
// starts a program at once.
import './mandos.js';

import * as entrada from './entrada.js';
import {lanza} from './programa.js';
import * as sonido from './sonido.js';
import {t, traduce} from './textos.js';

traduce();

const estado = document.getElementById('estado');
const aviso = document.getElementById('aviso');
const juego = document.getElementById('juego');
const caja = document.getElementById('caja');
const pantalla = document.getElementById('pantalla');
const botones = document.querySelectorAll('button[data-programa], button[data-efecto]');
const completa = document.getElementById('pantalla_completa');
const parar = document.getElementById('parar');
const rapido = document.getElementById('rapido');
const pregunta = document.getElementById('pregunta');
const boton_ritmo = document.getElementById('ritmo');
const boton_aspecto = document.getElementById('aspecto');
const boton_cifras = document.getElementById('cifras');
let lienzo = document.getElementById('lienzo');
let actual = null;  // the running program (programa.js)
let visto = null;   // the last run, whose picture the canvas shows
let pedido = 0;     // the last program asked for: a later click wins

// `pasajero`: a message that goes after a while in full screen. While the figures show, they
// take the status line of a running program.
let mensaje = '';
function dice(texto, pasajero = false) {
    mensaje = texto;
    if (cifras_dichas()) return;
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
// to be drawn (a promise), the sound's state and the speaker's figures (a promise); and a key
// script for it, [{refresco, codigo, pulsada}] (codigo as KeyboardEvent.code), each key
// reaching the machine at its refresh, after which cuenta() gives the refresh of each
// picture sent; and the presentation's figures since they were last asked for (a promise).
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
    guion(eventos) {
        if (actual) actual.envia({tipo: 'guion', eventos});
    },
    get sonido() {
        return sonido.estado();
    },
    cifras_sonido() {
        return sonido.cifras();
    },
    cifras() {
        return actual ? actual.cifras() : Promise.resolve(null);
    },
    get ajustes() {  // how the pictures are shown: {ritmo, aspecto}
        return {...ajustes};
    },
};

// How the pictures are shown, as the player last chose: the pacing ('exacto' or 'mezcla') and
// the look ('nitido' or 'crt'), the first of each by default.
const opciones = {
    ritmo: ['exacto', 'mezcla'],
    aspecto: ['nitido', 'crt']
};
function lee_ajuste(nombre) {
    let v = null;
    try {
        v = localStorage.getItem('brol.' + nombre);
    } catch (e) {
        // No storage here: the default.
    }
    return opciones[nombre].includes(v) ? v : opciones[nombre][0];
}
const ajustes = {
    ritmo: lee_ajuste('ritmo'),
    aspecto: lee_ajuste('aspecto')
};
function muestra_ajustes() {
    boton_ritmo.textContent = t('ritmo_' + ajustes.ritmo);
    boton_aspecto.textContent = t('aspecto_' + ajustes.aspecto);
}
muestra_ajustes();
for (const [boton, nombre] of [[boton_ritmo, 'ritmo'], [boton_aspecto, 'aspecto']]) {
    boton.addEventListener('click', () => {
        const o = opciones[nombre];
        ajustes[nombre] = o[(o.indexOf(ajustes[nombre]) + 1) % o.length];
        try {
            localStorage.setItem('brol.' + nombre, ajustes[nombre]);
        } catch (e) {
            // Kept for this visit only.
        }
        muestra_ajustes();
        if (!actual) return;
        actual.ajustes({...ajustes});
        lienzo.focus();
    });
}

// The figures in the status line, on request, once a second while a program runs: the
// drawing's (cifras.js) and the speaker's, as the window's --stats gives them.
let con_cifras = null;  // the interval that shows them, while asked for
const cifras_dichas = () => con_cifras !== null && actual !== null;
let vacios_antes = null;
async function pon_cifras() {
    const p = actual;
    if (!cifras_dichas()) return;
    const [r, s] = await Promise.all([p.cifras(), sonido.cifras()]);
    if (p !== actual || !cifras_dichas()) return;
    const d = (x, n = 1) => x.toFixed(n);
    let linea = t('cifras_linea', {
        hz: d(r.hz_pantalla, 2),
        mostrados: d(r.mostrados),
        omitidos: d(r.omitidos),
        mezclados: d(r.mezclados),
        p99: d(r.retraso_p99_ms),
        peor: d(r.retraso_maximo_ms),
    });
    if (s && s.tramo.veces > 0) {
        const vacios = s.vacios - (vacios_antes === null ? s.vacios : vacios_antes);
        linea += t('cifras_sonido', {
            cola: d(s.tramo.cola_ms),
            minima: d(s.tramo.minima_ms),
            maxima: d(s.tramo.maxima_ms),
            vacios,
        });
    }
    if (s) vacios_antes = s.vacios;
    estado.classList.remove('pasajero');
    estado.textContent = linea;
}
boton_cifras.addEventListener('click', () => {
    const pedidas = con_cifras === null;
    if (pedidas) {
        con_cifras = setInterval(pon_cifras, 1000);
    } else {
        clearInterval(con_cifras);
        con_cifras = null;
        estado.textContent = mensaje;
    }
    boton_cifras.setAttribute('aria-pressed', String(pedidas));
    // A line that changes every second is not read out.
    estado.setAttribute('aria-live', pedidas ? 'off' : 'polite');
    if (!actual) return;
    // The first stretch starts now.
    actual.cifras();
    sonido.cifras();
    lienzo.focus();
});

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
// Its first call comes once the page is laid out: a program started at once has its workers
// loading meanwhile, and asks for the size after them.
new ResizeObserver(ajusta).observe(caja);

// A canvas hands its drawing over once: each run gets a new one.
function lienzo_nuevo() {
    const nuevo = lienzo.cloneNode(false);
    lienzo.replaceWith(nuevo);
    lienzo = nuevo;
    return lienzo;
}

if (!sonido.hay_audio) avisa(t('sin_audio'));

// What the player calls each program.
const nombres = {
    brol1: 'Rayo',
    brol2: t('sprites'),
    efectos: t('efectos')
};

// The line once a program has ended: how, and on an error what it said on the way out.
function final(nombre, r, error) {
    const datos = {nombre: nombres[nombre], estado: r.estado, texto: r.texto};
    if (r.tipo === 'fin' && r.estado === 0) return t('fin_' + nombre);
    if (r.tipo === 'fin')
        return error ? t('error', {...datos, texto: error}) : t('error_sin_texto', datos);
    return t(r.carga ? 'no_carga' : 'fallo', datos);
}

async function arranca(nombre, argumentos = []) {
    const mio = ++pedido;
    if (actual) {
        actual.detiene();  // it ends at its next refresh
        await actual.fin;
    }
    if (mio !== pedido) return;
    dice(t('cargando', {nombre: nombres[nombre]}));
    document.documentElement.classList.add('empezado');
    if (visto) visto.cierra();
    let p;
    try {
        p = visto = await lanza(nombre, argumentos, lienzo_nuevo(), ajusta, {...ajustes});
    } catch (e) {
        if (mio === pedido)
            dice(final(nombre, {tipo: 'fallo', carga: true, texto: e.message || e}));
        return;
    }
    actual = p;
    p.pintada.then(vista);
    p.fin.then(vista);
    document.title = `${nombre} · brol`;
    document.documentElement.classList.add('jugando');
    lienzo.focus();
    dice(t('marcha_' + nombre), true);
    parar.disabled = rapido.disabled = false;
    const r = await p.fin;
    const texto = final(nombre, r, p.error);
    if (actual === p) {
        actual = null;
        entrada.conecta(null);
        parar.disabled = rapido.disabled = true;
        rapido.classList.remove('pulsada');
        document.documentElement.classList.remove('jugando');
    }
    if (mio === pedido) {
        dice(texto);
        document.title = 'brol';
    }
}

// A sound asked for while a game runs would end it: the page asks first.
let efecto_pedido = null;
for (const b of botones) {
    b.addEventListener('click', () => {
        sonido.prepara();
        if (!b.dataset.efecto) return arranca(b.dataset.programa);
        if (!actual || actual.nombre === 'efectos') return arranca('efectos', [b.dataset.efecto]);
        efecto_pedido = b.dataset.efecto;
        pregunta.returnValue = '';
        pregunta.showModal();
    });
}
pregunta.addEventListener('close', () => {
    if (pregunta.returnValue === 'terminar')
        arranca('efectos', [efecto_pedido]);
    else if (actual)
        lienzo.focus();
});

// Fast forward while the button is held: the machine runs as fast as it can, silent.
function acelera(activo) {
    rapido.classList.toggle('pulsada', activo);
    if (actual) actual.envia({tipo: 'rapido', activo});
}
rapido.addEventListener('pointerdown', e => {
    e.preventDefault();  // no focus: the keys stay the program's
    rapido.setPointerCapture(e.pointerId);
    acelera(true);
});
for (const evento of ['pointerup', 'pointercancel', 'lostpointercapture'])
    rapido.addEventListener(evento, () => acelera(false));
rapido.addEventListener('contextmenu', e => e.preventDefault());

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
    const texto = t(bloqueo ? 'completa_bloqueo' : 'completa_sin_bloqueo');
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
    avisa(t('sin_wasm'));
    botones.forEach(b => (b.disabled = true));
    completa.disabled = true;
    dice('');
} else {
    dice(t('elige'));
    const inicial = new URLSearchParams(location.search).get('programa');
    if (inicial === 'brol1' || inicial === 'brol2') arranca(inicial);
}
