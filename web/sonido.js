// The page's sound: one AudioContext for every program, made on a click, a tap or a key, since
// browsers start sound only then, and in it the speaker (altavoz.js, an AudioWorklet), to which
// the running program's worker posts its samples straight through a port of their own. The
// program sends them only while the speaker plays (its `avisa` is told), so that nothing piles
// up while the browser holds the sound back.
const ClaseAudio = window.AudioContext || window.webkitAudioContext;
let audio = null;
let nodo = null;      // the speaker, once its module has loaded
let programa = null;  // the running program's {puerto, avisa, sonando}
const preguntas = [];

export const hay_audio = Boolean(ClaseAudio) && typeof AudioWorkletNode === 'function';

export function prepara() {
    if (!audio && hay_audio) {
        try {
            audio = new ClaseAudio({sampleRate: 48000, latencyHint: 'interactive'});
        } catch (e) {
            audio = new ClaseAudio();  // the speaker resamples
        }
        audio.onstatechange = entrega;
        audio.audioWorklet.addModule('altavoz.js').then(() => {
            nodo = new AudioWorkletNode(
                audio, 'altavoz', {numberOfInputs: 0, outputChannelCount: [1]});
            nodo.port.onmessage = e => preguntas.shift()(e.data);
            nodo.connect(audio.destination);
            entrega();
        }, e => console.warn(e));
    }
    if (audio && audio.state === 'suspended') audio.resume();
}

export function estado() {
    return audio ? audio.state : 'ninguno';
}

// The speaker's figures: gaps found while a program's sound ran, the rate control's underruns
// and samples left out, its ratio, and the queue's target and range in ms, and `tramo`, the
// queue since the last time asked (its mean and range); null without one.
export function cifras() {
    if (!nodo) return Promise.resolve(null);
    return new Promise(r => {
        preguntas.push(r);
        nodo.port.postMessage({pregunta: true});
    });
}

// The port of the program that starts, which it posts its samples to, and what tells it
// whether to send them.
export function empieza(puerto, avisa) {
    programa = {puerto, avisa, sonando: false};
    entrega();
}

// The speaker takes the program's port once it can play; the program learns whether it does.
function entrega() {
    if (!programa) return;
    const sonando = Boolean(nodo) && audio.state === 'running';
    if (sonando && programa.puerto) {
        nodo.port.postMessage({puerto: programa.puerto}, [programa.puerto]);
        programa.puerto = null;
    } else if (sonando && !programa.sonando) {
        nodo.port.postMessage({reinicia: true});
    }
    if (sonando !== programa.sonando) {
        programa.sonando = sonando;
        programa.avisa(sonando);
    }
}
