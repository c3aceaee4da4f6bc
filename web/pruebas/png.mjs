// Reads the PNG screenshots the browser gives (8 bits a component, grey, RGB or RGBA, with or
// without a palette, not interlaced) into their pixels, here, so that the tests leave nothing
// to the page's own memory and time.
import {inflateSync} from 'node:zlib';

const canales_de = {
    0: 1,
    2: 3,
    3: 1,
    4: 2,
    6: 4
};  // by the colour type

// {ancho, alto, rgb}: rgb holds ancho x alto pixels, three bytes each.
export function lee_png(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let ancho = 0, alto = 0, tipo = 0, paleta = null;
    const datos = [];
    for (let i = 8; i + 8 <= bytes.length;) {
        const largo = bytes.readUInt32BE(i), nombre = bytes.toString('latin1', i + 4, i + 8);
        const cuerpo = bytes.subarray(i + 8, i + 8 + largo);
        if (nombre === 'IHDR') {
            ancho = cuerpo.readUInt32BE(0);
            alto = cuerpo.readUInt32BE(4);
            tipo = cuerpo[9];
            if (cuerpo[8] !== 8 || cuerpo[12] !== 0 || !canales_de[tipo])
                throw new Error(
                    `a PNG of depth ${cuerpo[8]}, type ${tipo}, interlace ${cuerpo[12]}`);
        } else if (nombre === 'PLTE') {
            paleta = cuerpo;
        } else if (nombre === 'IDAT') {
            datos.push(cuerpo);
        } else if (nombre === 'IEND') {
            break;
        }
        i += 12 + largo;
    }
    const canales = canales_de[tipo], fila = ancho * canales;
    const filtrado = inflateSync(Buffer.concat(datos));
    if (filtrado.length < alto * (fila + 1)) throw new Error('a PNG cut short');
    const crudo = Buffer.alloc(alto * fila);
    for (let y = 0; y < alto; ++y) {
        const filtro = filtrado[y * (fila + 1)];
        const de = filtrado.subarray(y * (fila + 1) + 1, (y + 1) * (fila + 1));
        const o = y * fila;
        for (let x = 0; x < fila; ++x) {
            const a = x >= canales ? crudo[o + x - canales] : 0;
            const b = y > 0 ? crudo[o - fila + x] : 0;
            const c = x >= canales && y > 0 ? crudo[o - fila + x - canales] : 0;
            let p = 0;
            if (filtro === 1) {
                p = a;
            } else if (filtro === 2) {
                p = b;
            } else if (filtro === 3) {
                p = (a + b) >> 1;
            } else if (filtro === 4) {
                const q = a + b - c, qa = Math.abs(q - a), qb = Math.abs(q - b),
                      qc = Math.abs(q - c);
                p = qa <= qb && qa <= qc ? a : qb <= qc ? b : c;
            } else if (filtro !== 0) {
                throw new Error(`a PNG row with filter ${filtro}`);
            }
            crudo[o + x] = (de[x] + p) & 0xff;
        }
    }
    const rgb = Buffer.alloc(ancho * alto * 3);
    for (let i = 0; i < ancho * alto; ++i) {
        for (let k = 0; k < 3; ++k) {
            if (tipo === 3) {
                rgb[3 * i + k] = paleta[3 * crudo[i] + k];
            } else if (canales < 3) {
                rgb[3 * i + k] = crudo[i * canales];
            } else {
                rgb[3 * i + k] = crudo[i * canales + k];
            }
        }
    }
    return {ancho, alto, rgb};
}
