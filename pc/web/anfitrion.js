// The web backend's page side, which pc/web/web.cpp calls: one for each running program, made
// when the page makes the program's module. The module's settings bring `lienzo`, the canvas,
// and may bring `audio`, a function that gives the page's AudioContext (one for every program).
// It keeps the page's keys as PC scan codes until the machine's next refresh, sizes the canvas
// to its box in device pixels, draws the pictures, and plays the speaker's sound.
var anfitrion_web = (function(modulo) {
    'use strict';

    // KeyboardEvent.code to scan code set 1, 0x100 marking the keys sent after 0xE0: the table
    // the native build makes from the PC's (teclas_web.js, given to the module before this).
    const codigos = codigos_teclas;

    const lienzo = modulo.lienzo;
    const contexto = lienzo.getContext('2d', {alpha: false});
    const cola = [];             // keys not yet taken, as web.cpp unpacks them
    const pulsadas = new Set();  // keys held, so that no key goes up that did not go down
    let detener = false;
    let raton = null, botones = 0, pulsados = 0;
    let audio = null, proximo = 0;

    function crea_audio() {
        const ClaseAudio = window.AudioContext || window.webkitAudioContext;
        if (!ClaseAudio) return null;
        try {
            return new ClaseAudio({sampleRate: 48000});
        } catch (e) {
            return new ClaseAudio();  // the buffers are resampled
        }
    }

    // Browsers start sound only after a click or a key.
    function activa_sonido() {
        if (!audio) audio = modulo.audio ? modulo.audio() : crea_audio();
        if (audio && audio.state === 'suspended') audio.resume();
    }

    function tecla(e, pulsada) {
        const clave = codigos[e.code];
        if (clave === undefined) return;
        // A button or a link with the focus keeps its keys, but a key held goes up in the machine.
        const foco = document.activeElement;
        if (foco && foco !== lienzo && foco.matches('button, a[href], input, select, textarea') &&
            !(pulsadas.has(clave) && !pulsada))
            return;
        // F keys stay the browser's (reload, full screen, tools); the others are the machine's,
        // and arrows and Space must not scroll the page.
        if (!/^F\d+$/.test(e.code)) e.preventDefault();
        activa_sonido();
        if (e.repeat) return;  // the PC keyboard repeats by itself
        if (pulsada) {
            if (pulsadas.has(clave)) return;
            pulsadas.add(clave);
        } else if (!pulsadas.delete(clave)) {
            return;
        }
        cola.push(clave | (pulsada ? 0x200 : 0));
    }

    // Keys held when the page loses the focus would otherwise stay down for ever.
    function suelta_todas() {
        for (const clave of pulsadas) cola.push(clave);
        pulsadas.clear();
    }

    function posicion(e) {
        const r = lienzo.getBoundingClientRect();
        if (r.width <= 0 || r.height <= 0) return;
        raton = [
            Math.floor((e.clientX - r.left) * lienzo.width / r.width),
            Math.floor((e.clientY - r.top) * lienzo.height / r.height)
        ];
    }

    const escuchas = [
        {objeto: window, evento: 'keydown', f: e => tecla(e, true)},
        {objeto: window, evento: 'keyup', f: e => tecla(e, false)},
        {objeto: window, evento: 'blur', f: suelta_todas},
        {objeto: lienzo, evento: 'pointermove', f: posicion},
        {
            objeto: lienzo,
            evento: 'pointerdown',
            f: e => {
                posicion(e);
                botones = e.buttons & 7;
                pulsados |= botones;  // a click shorter than a refresh still shows for one
                activa_sonido();
            }
        },
        {
            objeto: lienzo,
            evento: 'pointerup',
            f: e => {
                posicion(e);
                botones = e.buttons & 7;
            }
        },
        {objeto: lienzo, evento: 'contextmenu', f: e => e.preventDefault()},
    ];
    escuchas.forEach(e => e.objeto.addEventListener(e.evento, e.f));

    return {
        refresco: 0,           // the machine's refresh counter, at its last refresh
        primera_imagen: null,  // performance.now() when the first picture was drawn
        sonidos: 0,            // buffers of sound played

        // The page asks the program to stop: it ends at its next refresh, as when a window closes.
        detiene() {
            detener = true;
        },
        // Once the program has ended.
        termina() {
            escuchas.forEach(e => e.objeto.removeEventListener(e.evento, e.f));
        },

        toma_teclas(destino, maximo) {
            if (detener) return -1;
            const n = Math.min(cola.length, maximo);
            for (let i = 0; i < n; ++i) HEAP32[(destino >> 2) + i] = cola[i];
            cola.splice(0, n);
            return n;
        },
        lee_raton(destino) {
            if (!raton) return 0;
            HEAP32[destino >> 2] = raton[0];
            HEAP32[(destino >> 2) + 1] = raton[1];
            HEAP32[(destino >> 2) + 2] = botones | pulsados;
            pulsados = 0;
            return 1;
        },
        visible() {
            return document.visibilityState !== 'hidden';
        },
        // The canvas's backing store follows its box on the page, in device pixels.
        mide_lienzo(destino) {
            const r = lienzo.getBoundingClientRect(), escala = window.devicePixelRatio || 1;
            const ancho = Math.round(r.width * escala), alto = Math.round(r.height * escala);
            if (ancho > 0 && alto > 0 && (lienzo.width !== ancho || lienzo.height !== alto)) {
                lienzo.width = ancho;
                lienzo.height = alto;
            }
            HEAP32[destino >> 2] = lienzo.width;
            HEAP32[(destino >> 2) + 1] = lienzo.height;
        },
        dibuja(pixeles, ancho, alto) {
            const datos = new Uint8ClampedArray(HEAPU8.buffer, pixeles, ancho * alto * 4);
            contexto.putImageData(new ImageData(datos, ancho, alto), 0, 0);
            if (this.primera_imagen === null) this.primera_imagen = performance.now();
        },
        // 48000 samples a second, each refresh's following on from the last: played a little
        // behind the clock, so that a late refresh leaves no gap.
        suena(muestras, n) {
            if (!audio || audio.state !== 'running') return;
            const ahora = audio.currentTime;
            if (proximo < ahora + 0.01 || proximo > ahora + 0.3) proximo = ahora + 0.05;
            const datos = HEAP16.subarray(muestras >> 1, (muestras >> 1) + n);
            if (datos.every(m => m === 0)) {
                proximo += n / 48000;
                return;
            }
            const buffer = audio.createBuffer(1, n, 48000), canal = buffer.getChannelData(0);
            for (let i = 0; i < n; ++i) canal[i] = datos[i] / 32768;
            const fuente = audio.createBufferSource();
            fuente.buffer = buffer;
            fuente.connect(audio.destination);
            fuente.start(proximo);
            proximo += n / 48000;
            ++this.sonidos;
        },
    };
})(Module);
Module.anfitrion_web = anfitrion_web;
