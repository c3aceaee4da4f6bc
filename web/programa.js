// One run of a program in a worker of its own (trabajador.js), its pictures drawn on a canvas
// of its own: by a drawing worker (pintura.js) on the canvas's OffscreenCanvas where the
// browser can hand it over, else by the page; with WebGL or the 2D canvas, as elige_via finds.
// The run's `pintada` settles with its first picture, and its `fin` with {tipo: 'fin', estado}
// when the program ends, or {tipo: 'fallo', texto, carga}.
import * as entrada from './entrada.js';
import * as sonido from './sonido.js';
import {t} from './textos.js';

let pintor_cargado = null;
function carga_pintor() {
    if (!pintor_cargado) {
        pintor_cargado = new Promise((resuelve, rechaza) => {
            const s = document.createElement('script');
            s.src = 'pintor.js';
            s.onload = resuelve;
            s.onerror = () => {
                pintor_cargado = null;
                rechaza(new Error(t('sin_fichero', {fichero: s.src})));
            };
            document.head.appendChild(s);
        });
    }
    return pintor_cargado;
}

// How the pictures are drawn (pintor.js): 'webgl' where WebGL runs on a GPU, '2d' where there
// is none or its renderer is a software one, which costs a core or more at 70 pictures a second.
// The renderer's name tells where the browser gives it; else the time a few large frames take.
let via_elegida = null;
export function elige_via() {
    if (via_elegida) return via_elegida;
    const prueba = document.createElement('canvas');
    prueba.width = 1024;
    prueba.height = 768;
    const gl = prueba.getContext('webgl', {alpha: false, antialias: false, depth: false});
    if (!gl) return (via_elegida = '2d');
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const nombre = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    let lenta = /swiftshader|llvmpipe|softpipe|software|basic render/i.test(nombre);
    if (!nombre) lenta = ms_por_cuadro(gl) > 4;
    const perdida = gl.getExtension('WEBGL_lose_context');
    if (perdida) perdida.loseContext();
    return (via_elegida = lenta ? '2d' : 'webgl');
}
// The time of one frame that fills the canvas from a texture, as drawing a picture does, in ms:
// the best of a few, each waited for.
function ms_por_cuadro(gl) {
    const programa = gl.createProgram();
    for (const [tipo, texto] of [
             [gl.VERTEX_SHADER, 'attribute vec2 p; void main() { gl_Position = vec4(p, 0, 1); }'], [
                 gl.FRAGMENT_SHADER,
                 'precision mediump float; uniform sampler2D t; void main() { gl_FragColor = ' +
                     'texture2D(t, gl_FragCoord.xy / 1024.0); }'
             ]]) {
        const s = gl.createShader(tipo);
        gl.shaderSource(s, texto);
        gl.compileShader(s);
        gl.attachShader(programa, s);
    }
    gl.linkProgram(programa);
    gl.useProgram(programa);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texImage2D(
        gl.TEXTURE_2D, 0, gl.RGBA, 320, 200, 0, gl.RGBA, gl.UNSIGNED_BYTE,
        new Uint8Array(320 * 200 * 4));
    const pixel = new Uint8Array(4);
    let mejor = Infinity;
    for (let i = 0; i < 4; ++i) {
        const t = performance.now();
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        mejor = Math.min(mejor, performance.now() - t);
    }
    return mejor;
}

// `tamano`: the canvas's size in device pixels.
export async function lanza(nombre, argumentos, lienzo, tamano) {
    const canal = new MessageChannel();   // from the program to whoever draws
    const sonoro = new MessageChannel();  // from the program to the speaker (sonido.js)
    const p = {
        nombre,
        via: null,             // 'webgl' or '2d' (elige_via)
        primera_imagen: null,  // performance.now() when the first picture was drawn
        error: '',             // the last line the program wrote to standard error
    };
    let primera;
    p.pintada = new Promise(r => (primera = r));  // settles with the first picture
    const pintada = momento => {
        if (p.primera_imagen !== null) return;
        p.primera_imagen = momento;
        primera();
    };
    let pintura = null, pintor = null;
    const trabajador = new Worker('trabajador.js');
    const preguntas = [];
    let termina;
    p.fin = new Promise(r => (termina = r));
    p.envia = mensaje => trabajador.postMessage(mensaje);
    p.detiene = () => trabajador.postMessage({tipo: 'detiene'});
    // Once another run has the canvas: the last picture stays until then.
    p.cierra = () => pintura && pintura.terminate();
    p.tamano = (ancho, alto) => {
        if (pintura)
            pintura.postMessage({ancho, alto});
        else
            pintor.ajusta(ancho, alto);
    };
    // The machine's refresh counter and the pictures it sent to be drawn, with when
    // (performance.now()).
    p.pregunta = () => new Promise(r => {
        preguntas.push(r);
        trabajador.postMessage({tipo: 'pregunta'});
    });
    const acaba = resultado => {
        trabajador.terminate();
        termina(resultado);
    };
    trabajador.onmessage = e => {
        const m = e.data;
        if (m.tipo === 'codigos') {
            entrada.pon_codigos(m.lista);
        } else if (m.tipo === 'respuesta') {
            m.momento -= performance.timeOrigin;
            preguntas.shift()(m);
        } else if (m.tipo === 'error') {
            p.error = m.texto;
            console.warn(m.texto);
        } else if (m.tipo === 'fin' || m.tipo === 'fallo') {
            acaba(m);
        }
    };
    trabajador.onerror = e => {
        e.preventDefault();
        acaba({
            tipo: 'fallo',
            carga: true,
            texto: e.message || t('sin_fichero', {fichero: 'trabajador.js'})
        });
    };
    trabajador.postMessage(
        {
            tipo: 'arranca',
            programa: nombre,
            argumentos: [nombre].concat(argumentos),
            pintura: canal.port1,
            sonido: sonoro.port2
        },
        [canal.port1, sonoro.port2]);
    // The module loads meanwhile: the choice of the way to draw may take a moment.
    const via = (p.via = elige_via());
    if (typeof lienzo.transferControlToOffscreen === 'function') {
        pintura = new Worker('pintura.js');
        pintura.onmessage = e => pintada(e.data.momento - performance.timeOrigin);
        const offscreen = lienzo.transferControlToOffscreen();
        pintura.postMessage(
            {lienzo: offscreen, ancho: tamano[0], alto: tamano[1], via, puerto: canal.port2},
            [offscreen, canal.port2]);
    } else {
        await carga_pintor();
        pintor = crea_pintor(
            lienzo, () => pintada(performance.now()), via,
            datos => canal.port2.postMessage(datos, [datos.buffer]));
        pintor.ajusta(tamano[0], tamano[1]);
        canal.port2.onmessage = e => pintor.pinta(e.data.pixeles, e.data.ancho, e.data.alto);
    }

    if (document.visibilityState === 'hidden') p.envia({tipo: 'visible', visible: false});
    sonido.empieza(sonoro.port1, sonando => p.envia({tipo: 'sonando', sonando}));
    entrada.conecta(p);
    return p;
}
