// The page's pacer (web/ritmo.js) against the window's, vsync by vsync: the decisions the
// C++ pacer made over its table of cases, as printed by the program named, replayed into the
// JavaScript one, which must make each of them to the last bit.
import {spawnSync} from 'node:child_process';
import {ritmo} from '../../web/ritmo.js';

const programa = process.argv[2];
const salida = spawnSync(programa, [], {encoding: 'utf8', maxBuffer: 1 << 30});
if (salida.status !== 0) {
    console.error(`FAIL: ${programa} exited with ${salida.status}: ${salida.stderr}`);
    process.exit(1);
}
let actual = null, caso = '', vsync = 0, casos = 0, vsyncs = 0, fallos = 0;
for (const linea of salida.stdout.split('\n')) {
    if (linea.startsWith('caso ')) {
        const [nombre, mezcla, variable] = linea.slice(5).split('|');
        actual = new ritmo(mezcla === '1', variable === '1');
        caso = nombre;
        vsync = 0;
        ++casos;
    } else if (linea.startsWith('m ')) {
        const [refresco, fin] = linea.slice(2).split(' ').map(Number);
        actual.sigue_maquina(refresco, fin);
    } else if (linea.startsWith('v ')) {
        const [medido, disponible, primero, segundo, peso, retraso] =
            linea.slice(2).split(' ').map(Number);
        const d = actual.decide(medido, disponible);
        if (d.primero !== primero || d.segundo !== segundo || d.peso !== peso ||
            d.retraso_ns !== retraso) {
            if (fallos++ < 10) {
                console.error(`FAIL: ${caso}, vsync ${vsync}: the page's pacer gives ` +
                              `${d.primero} ${d.segundo} ${d.peso} ${d.retraso_ns}, the window's ` +
                              `${primero} ${segundo} ${peso} ${retraso}`);
            }
        }
        ++vsync;
        ++vsyncs;
    }
}
if (casos === 0 || vsyncs === 0) {
    console.error('FAIL: no cases read');
    process.exit(1);
}
if (fallos > 0) {
    console.error(`FAIL: ${fallos} of ${vsyncs} decisions differ`);
    process.exit(1);
}
console.log(`${casos} cases, ${vsyncs} vsyncs: the page's pacer decides as the window's`);
