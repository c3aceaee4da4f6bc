// One run of a program in a worker of its own (trabajador.js), its pictures drawn on a canvas
// of its own: by a drawing worker (pintura.js) on the canvas's OffscreenCanvas where the
// browser can hand it over, else by the page; with WebGL or the 2D canvas, as elige_via finds;
// paced and shown with the page's settings (pintor.js).
// The run's `pintada` settles with its first picture, and its `fin` with {tipo: 'fin', estado}
// when the program ends, or {tipo: 'fallo', texto, carga}.
import * as entrada from './entrada.js';
import {crea_textura, prepara_programa} from './sombreado.js';
import * as sonido from './sonido.js';
import {t} from './textos.js';

// The page draws itself only where the browser has no OffscreenCanvas: pintor.js loads then.
async function carga_pintor() {
    try {
        return await import('./pintor.js');
    } catch (e) {
        throw new Error(t('sin_fichero', {fichero: 'pintor.js'}));
    }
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
    prepara_programa(
        gl,
        'precision mediump float; uniform sampler2D t; void main() { gl_FragColor = ' +
            'texture2D(t, gl_FragCoord.xy / 1024.0); }');
    crea_textura(gl);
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

// `pide_tamano()`: the canvas's size in device pixels, asked for once the workers load;
// `ajustes`: {ritmo, aspecto} (pintor.js).
export async function lanza(nombre, argumentos, lienzo, pide_tamano, ajustes) {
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
    const preguntas = [], cifras = [];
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
    p.ajustes = nuevos => {
        if (pintura)
            pintura.postMessage({ajustes: nuevos});
        else
            pintor.cambia(nuevos);
    };
    // The presentation's figures since the last time asked (cifras.js): a promise.
    p.cifras = () => {
        if (!pintura) return Promise.resolve(pintor.cifras());
        return new Promise(r => {
            cifras.push(r);
            pintura.postMessage({cifras: true});
        });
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
    // The drawing can draw no more (pintor.js): the program ends.
    const falla_pintura = motivo => acaba({
        tipo: 'fallo',
        carga: !!motivo.fichero,
        texto: motivo.fichero ? t('sin_fichero', {fichero: motivo.fichero}) : motivo.texto,
    });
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
    // The program's module and the drawing worker's load meanwhile: the choice of the way to
    // draw may take a moment.
    if (typeof lienzo.transferControlToOffscreen === 'function')
        pintura = new Worker('pintura.js', {type: 'module'});
    const via = (p.via = elige_via());
    const tamano = pide_tamano();
    if (pintura) {
        pintura.onmessage = e => {
            if (e.data.cifras)
                cifras.shift()(e.data.cifras);
            else if (e.data.falla)
                falla_pintura(e.data.falla);
            else
                pintada(e.data.momento - performance.timeOrigin);
        };
        const offscreen = lienzo.transferControlToOffscreen();
        pintura.postMessage(
            {
                lienzo: offscreen,
                ancho: tamano[0],
                alto: tamano[1],
                via,
                ajustes,
                puerto: canal.port2
            },
            [offscreen, canal.port2]);
    } else {
        const {crea_pintor} = await carga_pintor();
        pintor = crea_pintor(lienzo, via, ajustes, {
            al_pintar: () => pintada(performance.now()),
            suelta: datos => canal.port2.postMessage(datos, [datos.buffer]),
            falla: falla_pintura,
        });
        pintor.ajusta(tamano[0], tamano[1]);
        canal.port2.onmessage = e => pintor.recibe(e.data);
    }

    if (document.visibilityState === 'hidden') p.envia({tipo: 'visible', visible: false});
    sonido.empieza(sonoro.port1, sonando => p.envia({tipo: 'sonando', sonando}));
    entrada.conecta(p);
    return p;
}
