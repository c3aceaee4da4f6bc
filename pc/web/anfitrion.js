// The web backend's page side, which pc/web/web.cpp calls: one for each running program, made
// when the page makes the program's module. The module's settings bring `lienzo`, the canvas,
// and may bring `audio`, a function that gives the page's AudioContext (one for every program).
// It keeps the page's keys as PC scan codes until the machine's next refresh, sizes the canvas
// to its box in device pixels, draws the pictures, and plays the speaker's sound.
var anfitrion_web = (function(modulo) {
    'use strict';

    // KeyboardEvent.code, the key's place whatever the layout, to scan code set 1; 0x100 marks
    // the keys that send 0xE0 first: the cursor block and the 101-key keyboard's additions.
    // (Plain loops: Emscripten's JS optimiser mangles destructuring.)
    const codigos = {};
    const filas = {QWERTYUIOP: 0x10, ASDFGHJKL: 0x1e, ZXCVBNM: 0x2c};
    for (const fila in filas) {
        for (let i = 0; i < fila.length; ++i) codigos['Key' + fila[i]] = filas[fila] + i;
    }
    for (let i = 1; i <= 9; ++i) codigos['Digit' + i] = 0x01 + i;
    codigos.Digit0 = 0x0b;
    for (let i = 1; i <= 10; ++i) codigos['F' + i] = 0x3a + i;
    Object.assign(codigos, {
        Escape: 0x01,
        Minus: 0x0c,
        Equal: 0x0d,
        Backspace: 0x0e,
        Tab: 0x0f,
        BracketLeft: 0x1a,
        BracketRight: 0x1b,
        Enter: 0x1c,
        ControlLeft: 0x1d,
        Semicolon: 0x27,
        Quote: 0x28,
        Backquote: 0x29,
        ShiftLeft: 0x2a,
        Backslash: 0x2b,
        Comma: 0x33,
        Period: 0x34,
        Slash: 0x35,
        ShiftRight: 0x36,
        NumpadMultiply: 0x37,
        AltLeft: 0x38,
        Space: 0x39,
        CapsLock: 0x3a,
        NumLock: 0x45,
        ScrollLock: 0x46,
        Numpad7: 0x47,
        Numpad8: 0x48,
        Numpad9: 0x49,
        NumpadSubtract: 0x4a,
        Numpad4: 0x4b,
        Numpad5: 0x4c,
        Numpad6: 0x4d,
        NumpadAdd: 0x4e,
        Numpad1: 0x4f,
        Numpad2: 0x50,
        Numpad3: 0x51,
        Numpad0: 0x52,
        NumpadDecimal: 0x53,
        IntlBackslash: 0x56,
        F11: 0x57,
        F12: 0x58,
        NumpadEnter: 0x11c,
        ControlRight: 0x11d,
        NumpadDivide: 0x135,
        AltRight: 0x138,
        Home: 0x147,
        ArrowUp: 0x148,
        PageUp: 0x149,
        ArrowLeft: 0x14b,
        ArrowRight: 0x14d,
        End: 0x14f,
        ArrowDown: 0x150,
        PageDown: 0x151,
        Insert: 0x152,
        Delete: 0x153
    });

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
