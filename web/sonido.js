// The page's sound: one AudioContext for every program, made on a click, a tap or a key, since
// browsers start sound only then. It plays the speaker's buffers that the running program
// posts, 48000 samples a second, each placed after the last by its first sample's number:
// a little behind the clock, so that a late refresh leaves no gap; one that comes too late,
// or far too early, sets the time anew.
const ClaseAudio = window.AudioContext || window.webkitAudioContext;
let audio = null;
let origen = null;  // the audio clock's time of the program's sample 0

export const hay_audio = Boolean(ClaseAudio);

export function prepara() {
    if (!audio && ClaseAudio) {
        try {
            audio = new ClaseAudio({sampleRate: 48000});
        } catch (e) {
            audio = new ClaseAudio();  // the buffers are resampled
        }
    }
    if (audio && audio.state === 'suspended') audio.resume();
}

export function estado() {
    return audio ? audio.state : 'ninguno';
}

// A program starts, and its samples count from 0.
export function empieza() {
    origen = null;
}

export function toca(muestras, desde) {
    if (!audio || audio.state !== 'running') return;
    const ahora = audio.currentTime;
    let cuando = origen === null ? 0 : origen + desde / 48000;
    if (cuando < ahora || cuando > ahora + 0.3) {
        cuando = ahora + 0.05;
        origen = cuando - desde / 48000;
    }
    const buffer = audio.createBuffer(1, muestras.length, 48000), canal = buffer.getChannelData(0);
    for (let i = 0; i < muestras.length; ++i) canal[i] = muestras[i] / 32768;
    const fuente = audio.createBufferSource();
    fuente.buffer = buffer;
    fuente.connect(audio.destination);
    fuente.start(cuando);
}
