// What WebGL needs to cover a canvas with one fragment shader: its program, with the one
// vertex shader of a triangle larger than the canvas, that triangle's buffer as attribute 0, and
// textures read with the linear filter. The drawing (pintor.js) and the test of the renderer's
// speed (programa.js) both draw this way.

const vertices = 'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }';

// The program of `fragmentos`, in use, over the triangle; null where the shader does not
// compile or link.
export function prepara_programa(gl, fragmentos) {
    const programa = gl.createProgram();
    for (const [tipo, texto] of [[gl.VERTEX_SHADER, vertices], [gl.FRAGMENT_SHADER, fragmentos]]) {
        const s = gl.createShader(tipo);
        gl.shaderSource(s, texto);
        gl.compileShader(s);
        gl.attachShader(programa, s);
    }
    gl.bindAttribLocation(programa, 0, 'p');
    gl.linkProgram(programa);
    if (!gl.getProgramParameter(programa, gl.LINK_STATUS) && !gl.isContextLost()) {
        console.warn(gl.getProgramInfoLog(programa));
        return null;
    }
    gl.useProgram(programa);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    return programa;
}

// A texture on texture unit `unidad`, bound there, filtered linearly and clamped at its edges.
export function crea_textura(gl, unidad = 0) {
    const textura = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + unidad);
    gl.bindTexture(gl.TEXTURE_2D, textura);
    for (const [p, v] of [
             [gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR],
             [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]])
        gl.texParameteri(gl.TEXTURE_2D, p, v);
    return textura;
}
