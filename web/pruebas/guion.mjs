// A key script for the page's tests: run headless by the native program, which gives the
// refreshes whose picture changed, and given to the page (window.brol.guion) as the events its
// keys are there.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// The key scripts' names of the keys the tests press, as KeyboardEvent.code gives them.
const codigos = {
    enter: 'Enter',
    space: 'Space',
    esc: 'Escape',
    up: 'ArrowUp',
    down: 'ArrowDown',
    left: 'ArrowLeft',
    right: 'ArrowRight',
};

// The script's lines `REFRESH KEY ACTION` as the page takes them.
export function eventos_pagina(texto) {
    return texto.split('\n').filter(l => l.trim()).map(l => {
        const [refresco, tecla, accion] = l.trim().split(/\s+/);
        if (!codigos[tecla] || !['down', 'up'].includes(accion))
            throw new Error(`the tests' key scripts have no "${l}"`);
        return {refresco: Number(refresco), codigo: codigos[tecla], pulsada: accion === 'down'};
    });
}

// The refreshes, up to `refrescos`, whose capture differs from the one before (the first
// among them), the native `programa` run headless with the script.
export function cambios_nativos(programa, texto, refrescos) {
    const carpeta = mkdtempSync(join(tmpdir(), 'guion-'));
    try {
        const guion = join(carpeta, 'guion.teclas'), capturas = join(carpeta, 'capturas');
        writeFileSync(guion, texto);
        try {
            execFileSync(programa, [
                '--headless', '--keys', guion, '--capture', capturas, '--frames', String(refrescos)
            ]);
        } catch (e) {
            if (e.status !== 124) throw e;  // stopped by --frames, as asked
        }
        const cambios = [];
        let anterior = null;
        for (const f of readdirSync(capturas).sort()) {
            const bytes = readFileSync(join(capturas, f));
            if (!anterior || !bytes.equals(anterior)) cambios.push(Number(f.slice(0, 6)));
            anterior = bytes;
        }
        return cambios;
    } finally {
        rmSync(carpeta, {recursive: true, force: true});
    }
}
