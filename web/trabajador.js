// The page's worker, one for each run of a program, so that the machine keeps the page's own
// thread free. The first message names the program, which the one module of the three
// (brol.js, brol.wasm, brol.data) runs, and its arguments, and brings the ports
// where its pictures go to be drawn and its sound to be played; the others go to the program's anfitrion_web
// (pc/web/anfitrion.js). It answers with the program's messages, then {tipo: 'fin', estado}, or
// {tipo: 'fallo', texto, carga} (carga when the program could not be loaded).
'use strict';
let modulo = null;
const pendientes = [];  // what came before the module was ready

onmessage = async e => {
    const m = e.data;
    if (m.tipo !== 'arranca') {
        if (modulo)
            modulo.anfitrion_web.recibe(m);
        else
            pendientes.push(m);
        return;
    }
    const falla = (motivo, carga) =>
        postMessage({tipo: 'fallo', carga, texto: String(motivo.message || motivo)});
    try {
        importScripts('brol.js');
        modulo = await crea_brol({
            pintura: m.pintura,
            sonido: m.sonido,
            envia: (mensaje, transferibles) => postMessage(mensaje, transferibles || []),
            printErr: texto => postMessage({tipo: 'error', texto}),
            onAbort: motivo => falla(motivo, false),
        });
    } catch (error) {
        falla(error, true);
        return;
    }
    pendientes.forEach(p => modulo.anfitrion_web.recibe(p));
    try {
        postMessage({tipo: 'fin', estado: await modulo.anfitrion_web.ejecuta(m.argumentos)});
    } catch (error) {
        falla(error, false);
    }
};
