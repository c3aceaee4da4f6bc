// The page: starts brol1 or brol2 on the canvas, each a module of its own (brol1.js, brol1.wasm
// and its data files in brol1.data), and tells what happens. Static files and relative
// addresses only, so that any plain web server serves it. index.html?programa=brol1 starts a
// program at once.
'use strict';
(function() {
const lienzo = document.getElementById('lienzo');
const estado = document.getElementById('estado');
const aviso = document.getElementById('aviso');
const botones = document.querySelectorAll('button[data-programa]');
const completa = document.getElementById('pantalla_completa');
const parar = document.getElementById('parar');
const ClaseAudio = window.AudioContext || window.webkitAudioContext;
let audio = null;
let actual = null;  // the running program: {nombre, modulo, fin}, fin settling when it ends
let pedido = 0;     // the last program asked for: a later click wins

function dice(texto) {
    estado.textContent = texto;
}
function avisa(texto) {
    aviso.hidden = false;
    aviso.textContent += (aviso.textContent ? ' ' : '') + texto;
}

// What the tests read: the running program and its module, its machine's refresh counter,
// when its first picture was drawn (performance.now(), from the page's load), the sound's
// state and the sound buffers played.
window.brol = {
    get programa() {
        return actual ? actual.nombre : null;
    },
    get modulo() {
        return actual ? actual.modulo : null;
    },
    get refresco() {
        return actual ? actual.modulo.anfitrion_web.refresco : 0;
    },
    get primera_imagen() {
        return actual ? actual.modulo.anfitrion_web.primera_imagen : null;
    },
    get sonido() {
        return audio ? audio.state : 'ninguno';
    },
    get sonidos() {
        return actual ? actual.modulo.anfitrion_web.sonidos : 0;
    },
};

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    avisa('Este navegador no tiene WebAssembly: los programas no pueden funcionar en él.');
    botones.forEach(b => (b.disabled = true));
    completa.disabled = true;
    dice('');
    return;
}
if (!ClaseAudio) avisa('Este navegador no tiene Web Audio: los programas irán sin sonido.');

const scripts = {};
function carga_script(nombre) {
    if (!scripts[nombre]) {
        scripts[nombre] = new Promise((resuelve, rechaza) => {
            const s = document.createElement('script');
            s.src = nombre + '.js';
            s.onload = () => resuelve();
            s.onerror = () => {
                delete scripts[nombre];
                s.remove();
                rechaza(new Error('no se pudo cargar ' + s.src));
            };
            document.head.appendChild(s);
        });
    }
    return scripts[nombre];
}

// One AudioContext for every program, made on a click or a key: browsers start sound only then.
function prepara_audio() {
    if (!audio && ClaseAudio) {
        try {
            audio = new ClaseAudio({sampleRate: 48000});
        } catch (e) {
            audio = new ClaseAudio();  // the programs' buffers are resampled
        }
    }
    if (audio && audio.state === 'suspended') audio.resume();
    return audio;
}

async function arranca(nombre) {
    const mio = ++pedido;
    if (actual) {
        actual.modulo.anfitrion_web.detiene();  // it ends at its next refresh
        await actual.fin;
    }
    if (mio !== pedido) return;
    dice(`Cargando ${nombre}…`);
    let modulo, error = '';
    try {
        await carga_script(nombre);
        modulo = await window['crea_' + nombre]({
            lienzo,
            audio: prepara_audio,
            printErr: texto => {
                error = texto;
                console.warn(texto);
            },
            onAbort: motivo => dice(`El programa ha fallado: ${motivo}`),
        });
    } catch (e) {
        if (mio === pedido) dice(`No se pudo cargar ${nombre}: ${e.message || e}`);
        return;
    }
    if (mio !== pedido) {
        modulo.anfitrion_web.termina();
        return;
    }
    document.title = `${nombre} · brol`;
    lienzo.focus();
    dice(`${nombre} en marcha.`);
    const fin = modulo.ccall('main', 'number', ['number', 'number'], [0, 0], {async: true});
    actual = {nombre, modulo, fin: fin.catch(() => {})};
    parar.disabled = false;
    let texto;
    try {
        const salida = await fin;
        texto = `El programa ha terminado (estado ${salida}).`;
        if (salida !== 0 && error) texto += ` ${error}`;  // what it said on the way out
    } catch (e) {
        texto = `El programa ha fallado: ${e.message || e}`;
    }
    modulo.anfitrion_web.termina();
    if (actual && actual.modulo === modulo) {
        actual = null;
        parar.disabled = true;
    }
    if (mio === pedido) {
        dice(texto);
        document.title = 'brol';
    }
}

botones.forEach(b => b.addEventListener('click', () => {
    prepara_audio();
    arranca(b.dataset.programa);
}));

// For a browser that keeps a program's keys for itself (Firefox quits with Ctrl+Q).
parar.addEventListener('click', () => {
    if (actual) actual.modulo.anfitrion_web.detiene();
});

const pide_completa = lienzo.requestFullscreen || lienzo.webkitRequestFullscreen;
if (pide_completa) {
    completa.addEventListener('click', () => {
        prepara_audio();
        Promise.resolve(pide_completa.call(lienzo)).catch(() => {});
        lienzo.focus();
    });
} else {
    completa.disabled = true;
}

const inicial = new URLSearchParams(location.search).get('programa');
if (inicial === 'brol1' || inicial === 'brol2') arranca(inicial);
})();
