// The page's own texts, in Spanish and in English, by the browser's language: Spanish where it
// starts with "es", English elsewhere. The programs' own texts are the programs'.
// In index.html an element's data-t names the text it shows, and data-t-title and
// data-t-aria-label those of its attributes; t() gives the others, with {name} filled in.
const textos = {
    es: {
        lema:
            'El juego de brol: un cohete que dispara su rayo sobre un valle que se desplaza, en un PC de DOS emulado en el navegador.',
        programas: 'Programas',
        jugar: '▶ Jugar',
        jugar_titulo: 'brol1: el juego',
        sprites: 'Prueba de sprites',
        sprites_titulo: 'brol2: unos calzoncillos que vuelan sobre un jardín',
        parar: 'Parar',
        rapido: '▶▶',
        rapido_titulo: 'Mantén pulsado para acelerar (sin sonido)',
        completa: 'Pantalla completa',
        efectos: 'Efectos de sonido',
        efectos_corto: 'Sonidos:',
        sube: '♪ Sube',
        baja: '♪ Baja',
        baja_sube: '♪ Baja y sube',
        cruzan: '♪ Se cruzan',
        pantalla: 'La pantalla del PC',
        flechas: 'Flechas',
        espacio: 'Espacio',
        intro: 'Intro',
        controles: 'Controles',
        teclado: 'Teclado',
        teclado_1:
            'Rayo: cualquier tecla para empezar, flechas para mover, Espacio para disparar, Esc para salir',
        teclado_2: 'Prueba de sprites: flechas para mover, Ctrl+Q para salir',
        toque: 'Pantalla táctil',
        toque_1: 'La cruceta son las flechas; Espacio, Intro, Esc y Ctrl+Q, sus teclas',
        toque_2: 'Tocar la imagen es Intro',
        mando: 'Mando',
        mando_1: 'Cruceta o palanca izquierda: flechas',
        mando_2: 'A: Espacio; B y Start: Intro; Back: Esc',
        acelerar: 'Mantén ▶▶ pulsado para pasar deprisa, sin sonido',
        elige: 'Pulsa «Jugar» para empezar.',
        cargando: 'Cargando {nombre}…',
        marcha_brol1: 'Rayo en marcha.',
        marcha_brol2: 'Prueba de sprites en marcha.',
        marcha_efectos: 'Sonando.',
        fin_brol1: 'Se acabó la partida. Pulsa «Jugar» para otra.',
        fin_brol2: 'Fin de la prueba de sprites.',
        fin_efectos: 'Fin del sonido.',
        error: '{nombre} se ha detenido por un error: {texto}',
        error_sin_texto: '{nombre} se ha detenido por un error (código {estado}).',
        fallo: '{nombre} se ha detenido por un fallo: {texto}',
        no_carga: 'No se pudo cargar {nombre}: {texto}',
        sin_fichero: 'no se pudo cargar {fichero}',
        pregunta: '¿Terminar la partida para oír el sonido?',
        terminar: 'Terminar y oír',
        seguir: 'Seguir jugando',
        completa_bloqueo:
            'Pantalla completa: Esc llega al programa; para salir, mantén pulsada Esc.',
        completa_sin_bloqueo: 'Pantalla completa: la primera vez que pulses Esc, saldrás de ella.',
        sin_audio: 'Este navegador no tiene Web Audio: los programas irán sin sonido.',
        sin_wasm: 'Este navegador no tiene WebAssembly: los programas no pueden funcionar en él.',
        imagen: 'Imagen',
        ritmo_exacto: 'Ritmo: exacto',
        ritmo_mezcla: 'Ritmo: mezcla',
        ritmo_titulo:
            'Exacto: cada cuadro de la pantalla muestra el último refresco del PC; mezcla: los dos de su momento, mezclados, para un desplazamiento suave',
        aspecto_nitido: 'Aspecto: nítido',
        aspecto_crt: 'Aspecto: CRT',
        aspecto_titulo: 'Nítido, o como un monitor VGA: sus 400 líneas y su máscara',
        cifras: 'Cifras',
        cifras_titulo: 'Las cifras de la imagen y del sonido en la línea de estado',
        cifras_linea:
            'pantalla {hz} Hz; por segundo {mostrados} refrescos mostrados, {omitidos} omitidos, {mezclados} mezclados; del fin de un refresco a su vsync 99 % {p99} ms, peor {peor} ms',
        cifras_sonido: '; sonido {cola} ms en cola ({minima} a {maxima}), {vacios} vacíos',
    },
    en: {
        lema:
            'The brol game: a rocket firing its beam over a scrolling river valley, on a DOS PC emulated in your browser.',
        programas: 'Programs',
        jugar: '▶ Play',
        jugar_titulo: 'brol1: the game',
        sprites: 'Sprite test',
        sprites_titulo: 'brol2: a pair of underpants flying over a garden',
        parar: 'Stop',
        rapido: '▶▶',
        rapido_titulo: 'Hold to fast-forward (silent)',
        completa: 'Full screen',
        efectos: 'Sound effects',
        efectos_corto: 'Sounds:',
        sube: '♪ Rise',
        baja: '♪ Fall',
        baja_sube: '♪ Fall and rise',
        cruzan: '♪ Crossing',
        pantalla: 'The PC\'s screen',
        flechas: 'Arrows',
        espacio: 'Space',
        intro: 'Enter',
        controles: 'Controls',
        teclado: 'Keyboard',
        teclado_1: 'Rayo: any key to start, arrows to move, Space to fire, Esc to quit',
        teclado_2: 'Sprite test: arrows to move, Ctrl+Q to quit',
        toque: 'Touch screen',
        toque_1: 'The cross is the arrows; Space, Enter, Esc and Ctrl+Q are those keys',
        toque_2: 'A tap on the picture is Enter',
        mando: 'Gamepad',
        mando_1: 'Cross or left stick: arrows',
        mando_2: 'A: Space; B and Start: Enter; Back: Esc',
        acelerar: 'Hold ▶▶ down to fast-forward, silent',
        elige: 'Press “Play” to start.',
        cargando: 'Loading {nombre}…',
        marcha_brol1: 'Rayo is running.',
        marcha_brol2: 'The sprite test is running.',
        marcha_efectos: 'Playing.',
        fin_brol1: 'The game is over. Press “Play” for another.',
        fin_brol2: 'The sprite test is over.',
        fin_efectos: 'The sound is over.',
        error: '{nombre} stopped on an error: {texto}',
        error_sin_texto: '{nombre} stopped on an error (code {estado}).',
        fallo: '{nombre} crashed: {texto}',
        no_carga: 'Could not load {nombre}: {texto}',
        sin_fichero: 'could not load {fichero}',
        pregunta: 'End the game to hear the sound?',
        terminar: 'End it and listen',
        seguir: 'Keep playing',
        completa_bloqueo: 'Full screen: Esc reaches the program; to leave, hold Esc down.',
        completa_sin_bloqueo: 'Full screen: the first time you press Esc, you leave it.',
        sin_audio: 'This browser has no Web Audio: the programs will run silent.',
        sin_wasm: 'This browser has no WebAssembly: the programs cannot run in it.',
        imagen: 'Picture',
        ritmo_exacto: 'Pacing: exact',
        ritmo_mezcla: 'Pacing: blend',
        ritmo_titulo:
            'Exact: each frame of the display shows the PC\'s newest refresh; blend: the two around its moment, mixed, for a smooth scroll',
        aspecto_nitido: 'Look: sharp',
        aspecto_crt: 'Look: CRT',
        aspecto_titulo: 'Sharp, or as a VGA monitor showed it: its 400 lines and its mask',
        cifras: 'Figures',
        cifras_titulo: 'The picture\'s and the sound\'s figures in the status line',
        cifras_linea:
            'display {hz} Hz; a second {mostrados} refreshes shown, {omitidos} left out, {mezclados} blended; refresh end to vsync 99% {p99} ms, worst {peor} ms',
        cifras_sonido: '; sound {cola} ms queued ({minima} to {maxima}), {vacios} underruns',
    },
};

export const idioma = /^es\b/i.test(navigator.language || '') ? 'es' : 'en';

export function t(clave, datos = {}) {
    return textos[idioma][clave].replace(/\{(\w+)\}/g, (_, k) => datos[k]);
}

// The page's elements in the browser's language.
export function traduce() {
    document.documentElement.lang = idioma;
    for (const e of document.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
    for (const e of document.querySelectorAll('[data-t-title]')) e.title = t(e.dataset.tTitle);
    for (const e of document.querySelectorAll('[data-t-aria-label]'))
        e.setAttribute('aria-label', t(e.dataset.tAriaLabel));
}
