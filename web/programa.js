// One run of a program in a worker of its own (trabajador.js), its pictures drawn on a canvas
// of its own: by a drawing worker (pintura.js) on the canvas's OffscreenCanvas where the
// browser can hand it over, else by the page. The run's `fin` settles with {tipo: 'fin',
// estado} when the program ends, or {tipo: 'fallo', texto, carga}.
import * as entrada from './entrada.js';
import * as sonido from './sonido.js';

let pintor_cargado = null;
function carga_pintor() {
    if (!pintor_cargado) {
        pintor_cargado = new Promise((resuelve, rechaza) => {
            const s = document.createElement('script');
            s.src = 'pintor.js';
            s.onload = resuelve;
            s.onerror = () => {
                pintor_cargado = null;
                rechaza(new Error('no se pudo cargar ' + s.src));
            };
            document.head.appendChild(s);
        });
    }
    return pintor_cargado;
}

// `tamano`: the canvas's size in device pixels.
export async function lanza(nombre, argumentos, lienzo, tamano) {
    const canal = new MessageChannel();  // from the program to whoever draws
    const p = {
        nombre,
        primera_imagen: null,  // performance.now() when the first picture was drawn
        error: '',             // the last line the program wrote to standard error
    };
    const pintada = momento => {
        if (p.primera_imagen === null) p.primera_imagen = momento;
    };
    let pintura = null, pintor = null;
    if (typeof lienzo.transferControlToOffscreen === 'function') {
        pintura = new Worker('pintura.js');
        pintura.onmessage = e => pintada(e.data.momento - performance.timeOrigin);
        const offscreen = lienzo.transferControlToOffscreen();
        pintura.postMessage(
            {lienzo: offscreen, ancho: tamano[0], alto: tamano[1], puerto: canal.port2},
            [offscreen, canal.port2]);
    } else {
        await carga_pintor();
        pintor = crea_pintor(lienzo, () => pintada(performance.now()));
        pintor.ajusta(tamano[0], tamano[1]);
        canal.port2.onmessage = e => pintor.pinta(e.data.pixeles, e.data.ancho, e.data.alto);
    }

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
        if (m.tipo === 'sonido') {
            sonido.toca(m.muestras, m.desde);
        } else if (m.tipo === 'codigos') {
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
        acaba({tipo: 'fallo', carga: true, texto: e.message || 'no se pudo cargar'});
    };
    trabajador.postMessage(
        {
            tipo: 'arranca',
            programa: nombre,
            argumentos: [nombre].concat(argumentos),
            pintura: canal.port1
        },
        [canal.port1]);
    if (document.visibilityState === 'hidden') p.envia({tipo: 'visible', visible: false});
    sonido.empieza();
    entrada.conecta(p);
    return p;
}
