// Draws the pictures (RGBA, 320 x 200 or 640 x 400) on a canvas: in the drawing worker
// (pintura.js) on the canvas's OffscreenCanvas, or on the page itself. With WebGL (`via`
// 'webgl', where it runs on a GPU: programa.js chooses) they are scaled as in the window, nearest
// neighbour up to a whole multiple, then a light linear filter: the canvas holds the device
// pixels of its box and each of them takes the picture's pixels under it in proportion. With the
// 2D canvas ('2d') the canvas holds the picture as it is, and the browser scales it with nearest
// neighbour. Either shows each of the picture's pixels whole at its middle. One picture a frame
// of the display, the last one given by then; `al_pintar` is called after each, and `suelta`,
// when given, with each picture's pixels once they are no longer needed, for the sender to fill
// again.
'use strict';
function crea_pintor(lienzo, al_pintar, via_pedida, suelta) {
    const via = crea_via(lienzo, via_pedida);
    const cuadro =
        self.requestAnimationFrame ? f => self.requestAnimationFrame(f) : f => setTimeout(f, 16);
    let pendiente = null;
    return {
        pinta(datos, ancho, alto) {
            const esperando = pendiente !== null;
            if (esperando && suelta) suelta(pendiente[0]);
            pendiente = [datos, ancho, alto];
            if (esperando) return;
            cuadro(() => {
                const suelto = via.pinta(pendiente[0], pendiente[1], pendiente[2]);
                if (suelto && suelta) suelta(suelto);
                pendiente = null;
                if (al_pintar) al_pintar();
            });
        },
        ajusta: via.ajusta,
    };
}

// How the pictures get onto the canvas, at once; each pinta returns the pixels it no longer
// needs, if any.
function crea_via(lienzo, pedida) {
    const gl = pedida === 'webgl' &&
        lienzo.getContext('webgl', {alpha: false, antialias: false, depth: false});
    if (!gl) return crea_via_2d(lienzo);

    // The canvas's pixel c (its centre, from the top left) covers c - 0.5 to c + 0.5, that is
    // the picture's pixels from (c - 0.5) * s on, s the picture's pixels to one of the canvas:
    // it takes pixel a and, past their border at (a + 1) / s, a share t of the next one, which
    // the texture's linear filter mixes in when read at a + 0.5 + t.
    const vertices = 'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }';
    const fragmentos = `#ifdef GL_FRAGMENT_PRECISION_HIGH
        precision highp float;
        #else
        precision mediump float;
        #endif
        uniform sampler2D imagen;
        uniform vec2 fuente, destino;
        void main() {
            vec2 c = vec2(gl_FragCoord.x, destino.y - gl_FragCoord.y), s = fuente / destino;
            vec2 a = floor((c - 0.5) * s);
            vec2 t = clamp(c + 0.5 - (a + 1.0) / s, 0.0, 1.0);
            gl_FragColor = texture2D(imagen, (a + 0.5 + t) / fuente);
        }`;
    let fuente, destino, ancho = 0, alto = 0, ultimo = null;

    // The program, the triangle that covers the canvas and the texture; again after the
    // context is lost and given back.
    function prepara() {
        const programa = gl.createProgram();
        [[gl.VERTEX_SHADER, vertices], [gl.FRAGMENT_SHADER, fragmentos]].forEach(par => {
            const s = gl.createShader(par[0]);
            gl.shaderSource(s, par[1]);
            gl.compileShader(s);
            gl.attachShader(programa, s);
        });
        gl.linkProgram(programa);
        gl.useProgram(programa);
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        for (const [p, v] of [
                 [gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR],
                 [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]])
            gl.texParameteri(gl.TEXTURE_2D, p, v);
        fuente = gl.getUniformLocation(programa, 'fuente');
        destino = gl.getUniformLocation(programa, 'destino');
        ancho = alto = 0;
    }
    function dibuja() {
        gl.viewport(0, 0, lienzo.width, lienzo.height);
        gl.uniform2f(destino, lienzo.width, lienzo.height);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
    }
    prepara();
    lienzo.addEventListener('webglcontextlost', e => e.preventDefault());
    lienzo.addEventListener('webglcontextrestored', () => {
        prepara();
        if (ultimo) via.pinta(ultimo.datos, ultimo.ancho, ultimo.alto);
    });

    const via = {
        pinta(datos, a, b) {
            if (gl.isContextLost()) return;
            if (a !== ancho || b !== alto) {
                ancho = a, alto = b;
                gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, a, b, 0, gl.RGBA, gl.UNSIGNED_BYTE, datos);
                gl.uniform2f(fuente, a, b);
            } else {
                gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, a, b, gl.RGBA, gl.UNSIGNED_BYTE, datos);
            }
            const suelto = ultimo && ultimo.datos !== datos ? ultimo.datos : null;
            ultimo = {datos, ancho: a, alto: b};
            dibuja();
            return suelto;
        },
        // The canvas's size in device pixels; the last picture is drawn again at once.
        ajusta(a, b) {
            if (a <= 0 || b <= 0 || (a === lienzo.width && b === lienzo.height)) return;
            lienzo.width = a;
            lienzo.height = b;
            if (ultimo && !gl.isContextLost()) dibuja();
        },
    };
    return via;
}

// The 2D canvas: the picture at its own size, which the browser scales to the box with nearest
// neighbour (estilo.css): where the page is composited in software, a linear filter over a
// larger picture costs several times as much.
function crea_via_2d(lienzo) {
    const contexto = lienzo.getContext('2d', {alpha: false});
    return {
        pinta(datos, ancho, alto) {
            if (lienzo.width !== ancho || lienzo.height !== alto) {
                lienzo.width = ancho;
                lienzo.height = alto;
            }
            const rgba = new Uint8ClampedArray(datos.buffer, datos.byteOffset, datos.length);
            contexto.putImageData(new ImageData(rgba, ancho, alto), 0, 0);
            return datos;
        },
        // The box changes nothing the canvas holds.
        ajusta() {},
    };
}
