// Draws the program's pictures (RGBA, 320 x 200 or 640 x 400) on a canvas: in the drawing
// worker (pintura.js) on the canvas's OffscreenCanvas, or on the page itself, scaled as in the
// window: nearest neighbour up to a whole multiple, then a light linear filter. With WebGL
// (`via` 'webgl', where it runs on a GPU: programa.js chooses) the canvas holds the device
// pixels of its box and each of them takes the picture's pixels under it in proportion; with
// the 2D canvas ('2d') the window's own scaler does the same on the CPU.
// At each frame of the display the window's pacer (ritmo.js) decides what it shows of the
// machine's refreshes: in `ritmo` 'exacto' the newest ended one, those left out evenly spread;
// in 'mezcla' the two around the vsync's moment, mixed by phase. `aspecto` 'crt' shows the
// picture as a VGA monitor did (crt.js). The program's worker tells of each refresh as it ends,
// with its picture when that changed; `avisos.al_pintar` is called after each drawing,
// `avisos.suelta` with each picture's pixels once they are no longer needed, for the sender to
// fill again, and `avisos.falla` once nothing more can be drawn: {fichero}, a file the drawing
// needs that did not load, or {texto}, what failed.
import {cifras_presentacion} from './cifras.js';
import {clara_crt, lineas_crt, mascara_crt, oscura_crt, oscurecida_crt} from './crt.js';
import {periodo_maquina, ritmo} from './ritmo.js';
import {crea_textura, prepara_programa} from './sombreado.js';

// A refresh due further than this from where the machine's timeline puts it sets the timeline
// afresh (the machine's time set against the host's again, after it fell far behind).
const desvio_ancla_ns = 1e6;
// Frames of the display with nothing new from the program before the drawing rests.
const cuadros_en_reposo = 120;

export function crea_pintor(lienzo, via_pedida, ajustes, avisos) {
    const via = crea_via(lienzo, via_pedida, avisos.falla);
    const cuadro = self.requestAnimationFrame ? f => self.requestAnimationFrame(f) :
                                                f => setTimeout(() => f(performance.now()), 16);
    let pacer = new ritmo(ajustes.ritmo === 'mezcla');
    const cifras = new cifras_presentacion();
    const imagenes = [];  // {refresco, datos, ancho, alto}, the oldest first
    let disponible = -1;  // the newest refresh whose picture is held
    let ancla = null;     // {refresco, fin_ns}: the machine's timeline, as the pacer has it
    let directo = true;   // no timeline (fast forward): the newest picture at each frame
    let en_marcha = false, sin_nada = 0;
    let vista = null;  // {a, b, peso}: what the canvas shows
    via.pon_aspecto(ajustes.aspecto === 'crt');

    // The newest picture of refresh `k` or before: a refresh that changed nothing shows the
    // picture of the one before.
    function imagen_de(k) {
        for (let i = imagenes.length - 1; i >= 0; --i)
            if (imagenes[i].refresco <= k) return imagenes[i];
        return null;
    }
    function suelta_hasta(imagen) {
        const i = imagenes.indexOf(imagen);
        for (const vieja of imagenes.splice(0, Math.max(0, i)))
            if (avisos.suelta) avisos.suelta(vieja.datos);
    }

    function vsync(momento) {
        const vsync_ns = Math.round(momento * 1e6);
        let a = null, b = null, peso = 0;
        if (directo || !ancla) {
            a = b = imagenes.length ? imagenes[imagenes.length - 1] : null;
        } else {
            const d = pacer.decide(vsync_ns, disponible);
            cifras.anota_vsync(vsync_ns, d);
            if (d.primero >= 0) {
                b = imagen_de(d.segundo);
                a = imagen_de(d.primero) || b;
                peso = d.peso;
            }
        }
        if (a && (a === b || a.ancho !== b.ancho || a.alto !== b.alto)) {
            if (peso >= 0.5) a = b;
            b = a;
            peso = 0;
        }
        if (a) {
            suelta_hasta(a);
            if (!vista || vista.a !== a || vista.b !== b || vista.peso !== peso) {
                vista = {a, b, peso};
                via.muestra(vista);
                if (avisos.al_pintar) avisos.al_pintar();
            }
        }
        // Once the newest picture shows and nothing more comes, the frames rest until it does.
        const ultima = imagenes[imagenes.length - 1];
        if (++sin_nada > cuadros_en_reposo && (!ultima || a === ultima)) {
            en_marcha = false;
            return;
        }
        cuadro(vsync);
    }
    function despierta() {
        sin_nada = 0;
        if (en_marcha) return;
        en_marcha = true;
        cuadro(vsync);
    }

    return {
        // A message of the program's worker: a refresh's picture {refresco, pixeles, ancho,
        // alto}, or its end {refresco, fin, a_tiempo}, fin the host's time (performance.timeOrigin
        // plus the sender's performance.now()) when it is due, or when it was made if it came
        // late (not a_tiempo), or null in fast forward.
        recibe(m) {
            disponible = Math.max(disponible, m.refresco);
            if (m.pixeles) {
                imagenes.push(
                    {refresco: m.refresco, datos: m.pixeles, ancho: m.ancho, alto: m.alto});
            } else if (m.fin === null) {
                directo = true;
                ancla = null;
            } else {
                directo = false;
                const fin_ns = Math.round((m.fin - performance.timeOrigin) * 1e6);
                const previsto =
                    ancla && ancla.fin_ns + (m.refresco - ancla.refresco) * periodo_maquina;
                // A refresh made late tells only when it was made: the timeline stands.
                if (!ancla || (m.a_tiempo && Math.abs(fin_ns - previsto) > desvio_ancla_ns)) {
                    ancla = {refresco: m.refresco, fin_ns};
                    pacer.sigue_maquina(m.refresco, fin_ns);
                }
            }
            despierta();
        },
        // {ritmo, aspecto}, as for crea_pintor: the new pacing takes the timeline afresh.
        cambia(nuevos) {
            if (nuevos.ritmo !== ajustes.ritmo) {
                pacer = new ritmo(nuevos.ritmo === 'mezcla');
                ancla = null;
            }
            via.pon_aspecto(nuevos.aspecto === 'crt');
            ajustes = {...nuevos};
            despierta();
        },
        // The presentation's figures since the last call (cifras.js).
        cifras: () => cifras.resume(),
        ajusta: via.ajusta,
    };
}

// How the pictures get onto the canvas: muestra({a, b, peso}) draws a and b mixed by b's share
// `peso`; ajusta(ancho, alto) sets the box's size in device pixels and pon_aspecto(crt) the
// look, and either draws what shows again at once.
function crea_via(lienzo, pedida, falla) {
    const gl = pedida === 'webgl' &&
        lienzo.getContext('webgl', {alpha: false, antialias: false, depth: false});
    if (!gl) return crea_via_2d(lienzo, falla);

    // The canvas's pixel c (its centre, from the top left) covers c - 0.5 to c + 0.5, that is
    // the picture's pixels from (c - 0.5) * s on, s the picture's pixels to one of the canvas:
    // it takes pixel a and, past their border at (a + 1) / s, a share t of the next one, which
    // the texture's linear filter mixes in when read at a + 0.5 + t. With the CRT look, each
    // pixel then takes the even lines' share of its row and its column's colour in the triad,
    // as the window's shader does (pc/ventana/gpu_sombreadores.cpp).
    const fragmentos = `#ifdef GL_FRAGMENT_PRECISION_HIGH
        precision highp float;
        #else
        precision mediump float;
        #endif
        uniform sampler2D imagen, segunda;
        uniform vec2 fuente, destino;
        uniform float peso, crt;
        float largo_claro(float t) {
            float pares = floor(t / 2.0);
            return pares + min(t - 2.0 * pares, 1.0);
        }
        vec3 con_crt(vec3 c) {
            float y = destino.y - gl_FragCoord.y - 0.5;
            float desde = y * ${lineas_crt}.0 / destino.y, hasta = (y + 1.0) * ${
        lineas_crt}.0 / destino.y;
            float clara = (largo_claro(hasta) - largo_claro(desde)) * destino.y / ${lineas_crt}.0;
            float fase = mod(gl_FragCoord.x, 3.0);  // 0.5, 1.5, 2.5: red, green, blue
            vec3 propia = vec3(fase < 1.0 ? 1.0 : 0.0, fase > 1.0 && fase < 2.0 ? 1.0 : 0.0,
                               fase > 2.0 ? 1.0 : 0.0);
            vec3 a = min(vec3(${mascara_crt}), (1.0 - c) / max(c, vec3(1e-6)));
            vec3 m = c * (1.0 + a * (1.5 * propia - 0.5));
            vec3 brillante = min(vec3(1.0), m * 2.0 / (1.0 + ${oscura_crt}));
            vec3 oscura = 2.0 * m - brillante;
            return clara * brillante + (1.0 - clara) * oscura;
        }
        void main() {
            vec2 c = vec2(gl_FragCoord.x, destino.y - gl_FragCoord.y), s = fuente / destino;
            vec2 a = floor((c - 0.5) * s);
            vec2 t = clamp(c + 0.5 - (a + 1.0) / s, 0.0, 1.0);
            vec2 uv = (a + 0.5 + t) / fuente;
            vec4 color = mix(texture2D(imagen, uv), texture2D(segunda, uv), peso);
            if (crt > 0.5) color.rgb = con_crt(color.rgb);
            gl_FragColor = color;
        }`;
    let uniformes = {}, texturas = [], cargadas = [], tamanos = [], crt = false;
    let vista = null;  // {a, b, peso}: what the canvas shows

    // The program, the triangle that covers the canvas and the two textures; again after the
    // context is lost and given back.
    function prepara() {
        const programa = prepara_programa(gl, fragmentos);
        if (!programa) return;
        for (const u of ['imagen', 'segunda', 'fuente', 'destino', 'peso', 'crt'])
            uniformes[u] = gl.getUniformLocation(programa, u);
        texturas = [crea_textura(gl, 0), crea_textura(gl, 1)];
        cargadas = [null, null];
        tamanos = [[0, 0], [0, 0]];
    }
    // The texture that holds picture `e`, loaded into the one that does not hold `otra`.
    function textura_de(e, otra) {
        let i = cargadas.indexOf(e);
        if (i >= 0) return i;
        i = cargadas[0] === otra ? 1 : 0;
        gl.bindTexture(gl.TEXTURE_2D, texturas[i]);
        if (tamanos[i][0] !== e.ancho || tamanos[i][1] !== e.alto) {
            gl.texImage2D(
                gl.TEXTURE_2D, 0, gl.RGBA, e.ancho, e.alto, 0, gl.RGBA, gl.UNSIGNED_BYTE, e.datos);
            tamanos[i] = [e.ancho, e.alto];
        } else {
            gl.texSubImage2D(
                gl.TEXTURE_2D, 0, 0, 0, e.ancho, e.alto, gl.RGBA, gl.UNSIGNED_BYTE, e.datos);
        }
        cargadas[i] = e;
        return i;
    }
    function dibuja() {
        if (!vista || gl.isContextLost() || !texturas.length) return;
        const {a, b, peso} = vista;
        gl.activeTexture(gl.TEXTURE0);
        const ia = textura_de(a, b);
        gl.activeTexture(gl.TEXTURE1);
        const ib = textura_de(b, a);
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, texturas[ia]);
        gl.activeTexture(gl.TEXTURE1);
        gl.bindTexture(gl.TEXTURE_2D, texturas[ib]);
        gl.uniform1i(uniformes.imagen, 0);
        gl.uniform1i(uniformes.segunda, 1);
        gl.uniform2f(uniformes.fuente, a.ancho, a.alto);
        gl.uniform2f(uniformes.destino, lienzo.width, lienzo.height);
        gl.uniform1f(uniformes.peso, peso);
        gl.uniform1f(uniformes.crt, crt ? 1 : 0);
        gl.viewport(0, 0, lienzo.width, lienzo.height);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
    }
    prepara();
    lienzo.addEventListener('webglcontextlost', e => e.preventDefault());
    lienzo.addEventListener('webglcontextrestored', () => {
        prepara();
        dibuja();
    });

    return {
        muestra(nueva) {
            vista = nueva;
            dibuja();
        },
        ajusta(ancho, alto) {
            if (ancho <= 0 || alto <= 0 || (ancho === lienzo.width && alto === lienzo.height))
                return;
            lienzo.width = ancho;
            lienzo.height = alto;
            dibuja();
        },
        pon_aspecto(con_crt) {
            if (con_crt === crt) return;
            crt = con_crt;
            dibuja();
        },
    };
}

// A module of one function with wasm's SIMD and bulk memory, which a browser that has both
// finds valid: (func (result v128) (memory.fill (i32.const 0) (i32.const 0) (i32.const 0))
// (i8x16.splat (i32.const 0))), with a memory.
const sonda_simd = new Uint8Array([
    0, 97, 115, 109, 1, 0,  0, 0,  1, 5,  1, 96, 0, 1,   123, 3, 2,  1, 0,   5,  3, 1,
    0, 1,  10,  17,  1, 15, 0, 65, 0, 65, 0, 65, 0, 252, 11,  0, 65, 0, 253, 15, 11
]);

// The 2D canvas: the window's scaler (escalado_simd.wasm, or escalado.wasm where the browser
// lacks wasm's SIMD: pc/web/escalado_web.cpp) scales the picture onto the box's device pixels, the
// second picture first mixed into the first by its share, and the canvas takes them as they are.
// The browser then shows the canvas as it is: scaling it there would cost the compositor a pass
// over the box at each frame of the display. With the CRT look the lines are plain: the even lines
// of the 400 brighter and the odd ones darker, by the window's ratio, with no mask. What shows
// waits for the scaler to load; `falla` tells when nothing can be drawn: {fichero} when the scaler
// did not load, {texto} when it has no memory.
function crea_via_2d(lienzo, falla) {
    const contexto = lienzo.getContext('2d', {alpha: false});
    let caja = [lienzo.width, lienzo.height], vista = null, crt = false, lineas = null;
    let escalado = null;
    let imagen = null, memoria = null, donde = 0;  // the box's pixels, as the canvas takes them
    const fichero = WebAssembly.validate(sonda_simd) ? 'escalado_simd.wasm' : 'escalado.wasm';
    const sin_memoria = fichero + ': out of memory';
    const importaciones = {
        env: {emscripten_notify_memory_growth() {}},
        // Its abort, which only running out of memory calls.
        wasi_snapshot_preview1: {
            proc_exit() {
                throw new Error(sin_memoria);
            }
        },
    };
    WebAssembly.instantiateStreaming(fetch(new URL(fichero, import.meta.url)), importaciones)
        .then(({instance}) => {
            escalado = instance.exports;
            escalado._initialize();
            dibuja();
        })
        .catch(() => falla({fichero}));

    // Picture `e`'s pixels into the scaler's room `cual`: false when there is none.
    function carga(cual, e) {
        const n = e.ancho * e.alto;
        const p = escalado.reserva_pixeles(cual, n);
        if (p) new Uint8Array(escalado.memory.buffer, p, 4 * n).set(e.datos);
        return p !== 0;
    }
    // The even lines and the odd ones of the canvas, as paths of rows.
    function lineas_de(ancho, alto) {
        if (lineas && lineas.ancho === ancho && lineas.alto === alto) return lineas;
        lineas = {ancho, alto, pares: new Path2D(), impares: new Path2D()};
        const h = alto / lineas_crt;
        for (let i = 0; i < lineas_crt; ++i)
            (i % 2 ? lineas.impares : lineas.pares).rect(0, i * h, ancho, h);
        return lineas;
    }
    function aplica_crt() {
        const {pares, impares} = lineas_de(lienzo.width, lienzo.height);
        contexto.save();
        contexto.clip(pares);
        contexto.globalCompositeOperation = 'lighter';
        contexto.globalAlpha = clara_crt - 1;
        contexto.drawImage(lienzo, 0, 0);
        contexto.restore();
        contexto.save();
        contexto.globalCompositeOperation = 'multiply';
        const gris = Math.round(255 * oscurecida_crt);
        contexto.fillStyle = `rgb(${gris}, ${gris}, ${gris})`;
        contexto.fill(impares);
        contexto.restore();
    }
    function dibuja() {
        if (!vista || !escalado) return;
        const {a, b, peso} = vista;
        const [ancho, alto] = caja;
        if (lienzo.width !== ancho || lienzo.height !== alto) {
            lienzo.width = ancho;
            lienzo.height = alto;
        }
        const parte = Math.round(peso * 256);
        const destino = escalado.reserva_pixeles(2, ancho * alto);
        try {
            if (!destino || !carga(0, a) || (parte > 0 && !carga(1, b)))
                throw new Error(sin_memoria);
            escalado.escala_pixeles(a.ancho, a.alto, parte, ancho, alto);
        } catch (error) {
            escalado = null;
            falla({texto: error.message});
            return;
        }
        // Seen afresh when the scaler's memory grew or the box moved in it.
        if (!imagen || imagen.width !== ancho || imagen.height !== alto ||
            memoria !== escalado.memory.buffer || donde !== destino) {
            memoria = escalado.memory.buffer;
            donde = destino;
            imagen = new ImageData(
                new Uint8ClampedArray(memoria, destino, 4 * ancho * alto), ancho, alto);
        }
        contexto.putImageData(imagen, 0, 0);
        if (crt) aplica_crt();
    }
    return {
        muestra(nueva) {
            vista = nueva;
            dibuja();
        },
        ajusta(ancho, alto) {
            if (ancho <= 0 || alto <= 0 || (ancho === caja[0] && alto === caja[1])) return;
            caja = [ancho, alto];
            dibuja();
        },
        pon_aspecto(con_crt) {
            if (con_crt === crt) return;
            crt = con_crt;
            dibuja();
        },
    };
}
