// The page's files as the server sends them: each asked for plain and with each encoding a
// browser takes, read raw off the wire, and what can be told from them.
import http from 'node:http';
import zlib from 'node:zlib';

// The files the service worker keeps, read from its own list: "./" is the page itself.
export async function ficheros_guardados(base) {
    const texto = (await pide(new URL('servicio.js', base), 'identity')).cuerpo.toString();
    const primeros = /const primeros = '([^']*)'/.exec(texto);
    const resto = /const resto = '([^']*)'/.exec(texto);
    if (!primeros || !resto) throw new Error('no lists of files in servicio.js');
    return primeros[1].split(' ').concat(resto[1].split(' '));
}

// GET with that Accept-Encoding: {estado, cabeceras, cuerpo}, the body as it came.
export function pide(direccion, codificaciones) {
    return new Promise((resuelve, rechaza) => {
        http.get(direccion, {headers: {'Accept-Encoding': codificaciones}}, r => {
                const trozos = [];
                r.on('data', t => trozos.push(t));
                r.on('end', () => resuelve({
                                estado: r.statusCode,
                                cabeceras: r.headers,
                                cuerpo: Buffer.concat(trozos)
                            }));
                r.on('error', rechaza);
            }).on('error', rechaza);
    });
}

const descomprime = {
    gzip: zlib.gunzipSync,
    br: zlib.brotliDecompressSync
};

// One file: plain, and with each of `codificaciones` (gzip, br) alone and all together as the
// browser sends them. Throws on a wrong answer; returns [plain bytes, {encoding: bytes}].
export async function comprueba_fichero(base, fichero, codificaciones, del_navegador) {
    const direccion = new URL(fichero, base);
    const llano = await pide(direccion, 'identity');
    const falla = texto => {
        throw new Error(`${fichero}: ${texto}`);
    };
    if (llano.estado !== 200) falla(`status ${llano.estado}`);
    if (llano.cabeceras['content-encoding']) falla('encoded when asked for identity');
    const tamanos = {};
    for (const pedida of [...codificaciones, del_navegador]) {
        const r = await pide(direccion, pedida);
        const vary = (r.cabeceras.vary || '').toLowerCase();
        if (r.estado !== 200) falla(`status ${r.estado} with ${pedida}`);
        if (!vary.includes('accept-encoding')) falla(`no Vary: Accept-Encoding with ${pedida}`);
        if (r.cabeceras['content-type'] !== llano.cabeceras['content-type'])
            falla(`content type ${r.cabeceras['content-type']} with ${pedida}`);
        const c = r.cabeceras['content-encoding'];
        let cuerpo = r.cuerpo;
        if (c) {
            if (!pedida.split(/, */).includes(c) || !descomprime[c])
                falla(`sent as ${c} when asked for ${pedida}`);
            if (Number(r.cabeceras['content-length']) !== r.cuerpo.length)
                falla(`Content-Length ${r.cabeceras['content-length']} for ${r.cuerpo.length}`);
            try {
                cuerpo = descomprime[c](r.cuerpo);
            } catch (e) {
                falla(`its ${c} does not decode: ${e.message}`);
            }
        }
        if (!cuerpo.equals(llano.cuerpo)) falla(`not the same bytes with ${pedida}`);
        if (pedida === del_navegador)
            tamanos.navegador = r.cuerpo.length;
        else
            tamanos[c || pedida + ' (plain)'] = r.cuerpo.length;
    }
    return [llano.cuerpo.length, tamanos];
}
