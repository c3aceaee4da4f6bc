// The web backend's side in JavaScript, which pc/web/web.cpp calls: one for each running
// program, made with the program's module in the page's worker (web/trabajador.js). The module's
// settings bring `envia`, which posts a message to the page, `pintura`, the port where the
// pictures go to be drawn (web/pintor.js, in a worker of its own or in the page), and `sonido`,
// the port of the page's speaker (web/altavoz.js). It keeps the keys and the mouse the page
// sends until the machine's next refresh, and hands the pictures (in buffers the drawing gives
// back) and the speaker's sound on, the sound while the page says the speaker plays. The drawing
// learns of each refresh's end, on the host's clock, to pace its frames by. A key script's keys
// (for the tests) come as the page's do, each in the wait after its refresh.
var anfitrion_web = (function(modulo) {
    'use strict';

    // KeyboardEvent.code to scan code set 1, 0x100 marking the keys sent after 0xE0: the table
    // the native build makes from the PC's (teclas_web.js, given to the module before this).
    const codigos = codigos_teclas;

    const pintura = modulo.pintura;
    const envia = modulo.envia;
    const sonido = modulo.sonido;
    const cola = [];  // keys not yet taken, as web.cpp unpacks them
    let detener = false, visible = true, sonando = false;
    let raton = null, pulsados = 0;
    let dibujados = 0;   // pictures sent to be drawn
    let guion = [];      // a key script's keys not yet due: {refresco, codigo, pulsada}, in order
    let cuadros = null;  // the refresh of each picture sent since a key script came
    const maximo_cuadros = 65536;
    const libres = [];  // pixels the drawing gave back, to be filled again
    pintura.onmessage = e => libres.push(e.data);
    const momento = () => performance.timeOrigin + performance.now();

    // The page handles the keys it has no code for as the browser's own.
    envia({tipo: 'codigos', lista: Object.keys(codigos)});

    return {
        refresco: 0,  // the machine's refresh counter, at its last refresh
        rapido: 0,    // 1 while the page holds fast forward: no pacing, no sound

        // A message from the page.
        recibe(m) {
            if (m.tipo === 'tecla') {
                const clave = codigos[m.codigo];
                if (clave !== undefined) cola.push(clave | (m.pulsada ? 0x200 : 0));
            } else if (m.tipo === 'raton') {
                raton = m;
                pulsados |= m.botones;  // a click shorter than a refresh still shows for one
            } else if (m.tipo === 'sonando') {
                sonando = m.sonando;
            } else if (m.tipo === 'visible') {
                visible = m.visible;
            } else if (m.tipo === 'rapido') {
                this.rapido = m.activo ? 1 : 0;
            } else if (m.tipo === 'detiene') {
                detener = true;  // the program ends at its next refresh, as when a window closes
            } else if (m.tipo === 'guion') {
                guion = m.eventos.slice().sort((a, b) => a.refresco - b.refresco);
                cuadros = [];
            } else if (m.tipo === 'pregunta') {
                envia({
                    tipo: 'respuesta',
                    refresco: this.refresco,
                    dibujados,
                    momento: momento(),
                    cuadros
                });
            }
        },
        // Runs the program's main with these arguments (its name first): a promise of its
        // exit status. The speaker then plays out what it holds.
        ejecuta(argumentos) {
            const argv = _malloc(4 * (argumentos.length + 1));
            argumentos.forEach((a, i) => {
                const p = _malloc(a.length + 1);
                for (let j = 0; j < a.length; ++j) HEAPU8[p + j] = a.charCodeAt(j);
                HEAPU8[p + a.length] = 0;
                HEAP32[(argv >> 2) + i] = p;
            });
            HEAP32[(argv >> 2) + argumentos.length] = 0;
            return ccall('main', 'number', ['number', 'number'], [argumentos.length, argv], {
                       async: true
                   }).finally(() => sonido.postMessage({fin: true}));
        },

        toma_teclas(destino, maximo) {
            if (detener) return -1;
            const n = Math.min(cola.length, maximo);
            for (let i = 0; i < n; ++i) HEAP32[(destino >> 2) + i] = cola[i];
            cola.splice(0, n);
            return n;
        },
        // Across and down the canvas, 0 to 1, and the buttons.
        lee_raton(destino) {
            if (!raton) return 0;
            HEAPF64[destino >> 3] = raton.x;
            HEAPF64[(destino >> 3) + 1] = raton.y;
            HEAPF64[(destino >> 3) + 2] = raton.botones | pulsados;
            pulsados = 0;
            return 1;
        },
        quiere_cuadro(refresco) {
            this.refresco = refresco + 1;
            let n = 0;
            while (n < guion.length && guion[n].refresco <= refresco) ++n;
            if (n > 0) {
                // After the picture the machine waits, and takes the keys that came meanwhile.
                const llegan = guion.splice(0, n);
                setTimeout(
                    () => llegan.forEach(
                        e => this.recibe({tipo: 'tecla', codigo: e.codigo, pulsada: e.pulsada})));
            }
            return visible;
        },
        dibuja(pixeles, ancho, alto, refresco) {
            const n = ancho * alto * 4;
            let copia = libres.pop();
            while (copia && copia.length !== n) copia = libres.pop();
            if (!copia) copia = new Uint8Array(n);
            copia.set(HEAPU8.subarray(pixeles, pixeles + n));
            pintura.postMessage(
                {refresco, pixeles: copia, ancho, alto}, [copia.buffer]);
            ++dibujados;
            if (cuadros && cuadros.length < maximo_cuadros) cuadros.push(refresco);
        },
        // The refresh just made is due on the host at performance.now() `fin` ms (a_tiempo),
        // or it was made late, at `fin`; at no time in fast forward (fin < 0). The drawing has
        // its own clock.
        termina_refresco(fin, a_tiempo) {
            const momento = fin < 0 ? null : performance.timeOrigin + fin;
            pintura.postMessage({refresco: this.refresco - 1, fin: momento, a_tiempo: !!a_tiempo});
        },
        // 48000 samples a second, each refresh's following on from the last, silence too.
        suena(p, n) {
            // Fast forward is silent.
            if (!sonando || this.rapido) return;
            const copia = HEAP16.slice(p >> 1, (p >> 1) + n);
            sonido.postMessage(copia, [copia.buffer]);
        },
    };
})(Module);
Module.anfitrion_web = anfitrion_web;
