// The page's CRT look (web/crt.js) takes the window's numbers (pc/ventana/crt.h): the lines
// scanned, an odd line's brightness and the mask's share, each the same value.
import {readFileSync} from 'node:fs';

import * as pagina from '../../web/crt.js';

const cabecera = readFileSync(process.argv[2], 'utf8');
let fallos = 0;
for (const nombre of ['lineas_crt', 'oscura_crt', 'mascara_crt']) {
    const m =
        new RegExp(`constexpr\\s+\\w+\\s+${nombre}\\s*=\\s*([0-9.eE+-]+)\\s*;`).exec(cabecera);
    if (!m) {
        console.error(`FAIL: no ${nombre} in ${process.argv[2]}`);
        ++fallos;
    } else if (Number(m[1]) !== pagina[nombre]) {
        console.error(`FAIL: ${nombre} is ${m[1]} in the window, ${pagina[nombre]} on the page`);
        ++fallos;
    }
}
// What follows from them.
const cerca = (a, b) => Math.abs(a - b) < 1e-12;
if (!cerca((pagina.clara_crt + pagina.oscurecida_crt) / 2, 1) ||
    !cerca(pagina.oscurecida_crt / pagina.clara_crt, pagina.oscura_crt)) {
    console.error(`FAIL: the lines' brightness ${pagina.clara_crt} and ${pagina.oscurecida_crt}`);
    ++fallos;
}
if (fallos) process.exit(1);
console.log('the page\'s CRT numbers are the window\'s');
