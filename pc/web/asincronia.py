#!/usr/bin/python3
"""Asyncify only where the page's module can wait.

A program waits in sincroniza, whose emscripten_sleep unwinds the wasm stack to the worker
and rewinds it later: every function on that stack must be instrumented, and none other
need be. This script finds them in the module itself, read as text with binaryen's wasm-dis
(names kept with --profiling-funcs). A function can wait when it calls the sleeping import,
or to a fixpoint:
  - it calls a function that can wait;
  - it has a call_indirect of type T and a function of type T in the table can wait (wasm
    traps on any other, so such a call reaches only those);
  - it calls an import invoke_SIG, Emscripten's wrapper for a call that may throw, with a
    table index that is a constant and names a function that can wait, or one that is not
    and a table function of the signature SIG names (the letters after its return's) can.
Asyncify takes the invoke_ wrappers for imports that may unwind (emcc puts invoke_* in
ASYNCIFY_IMPORTS while indirect calls are not ignored) and every other import but the sleeping
one for one that does not: of the runtime's imports that call back into wasm, the exception
handling's (__cxa_find_matching_catch_ into __cxa_can_catch) reach only type_info's own
functions, which never wait.

  asincronia.py lista MODULE.wasm LIST [--sin NAME]
      MODULE linked without asyncify: writes LIST, the functions that can wait, for
      -sASYNCIFY_ONLY=@LIST, one pattern a line (emcc reads a dot as a space, so a name's
      dots are covered by the wildcard '*'). Fails when none can wait or when the patterns
      would name another function too. --sin leaves the function NAME out, for seeing the
      check below fail.
  asincronia.py comprueba MODULE.wasm LIST [FILE...]
      MODULE linked with asyncify given LIST, names kept: fails unless every pattern of
      LIST names a function of MODULE, asyncify instrumented exactly the functions LIST
      names, and every function that can wait in MODULE is among them. Then rewrites MODULE
      without its names. On failure it removes MODULE and the FILEs (the link's other
      outputs), so that the next build links again.
"""
import functools
import os
import re
import subprocess
import sys

DORMIDOR = 'emscripten_sleep'
# The letters of Emscripten's signatures and the value types they stand for.
TIPOS_LETRA = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}
NOMBRE = r'\$([^\s()]+)'


class Modulo:
    """What the analysis needs of a module: its functions' signatures, calls and globals
    touched, its imports and its table."""

    def __init__(self, texto):
        self.tipos = {}  # type name -> signature
        self.firmas = {}  # function -> signature
        self.importadas = set()
        self.llamadas = {}  # function -> functions it calls, the invoke_ wrappers aside
        self.indirectas = {}  # function -> signatures of its call_indirects
        # function -> its calls of invoke_ wrappers: (signature called, table index or None)
        self.invocaciones = {}
        self.globales = {}  # function -> globals it reads or writes
        self.tabla = {}  # table index -> function
        actual = None
        lineas = texto.splitlines()
        for n, linea in enumerate(lineas):
            if linea.startswith(' ('):
                actual = None
                m = re.match(r' \(type ' + NOMBRE + r' \(func(.*)\)\)$', linea)
                if m:
                    self.tipos[m.group(1)] = lee_firma(m.group(2))
                    continue
                m = re.match(r' \(import "[^"]*" "[^"]*" \(func ' + NOMBRE + r'(.*)\)\)$', linea)
                if m:
                    self.firmas[m.group(1)] = lee_firma(m.group(2))
                    self.importadas.add(m.group(1))
                    continue
                m = re.match(r' \(func ' + NOMBRE + r'(.*)$', linea)
                if m:
                    actual = m.group(1)
                    self.firmas[actual] = lee_firma(m.group(2))
                    self.llamadas[actual] = set()
                    self.indirectas[actual] = set()
                    self.invocaciones[actual] = set()
                    self.globales[actual] = set()
                    continue
                m = re.match(r' \(elem (?:\(table \$[^)]*\) )?\(i32\.const (\d+)\) (?:func )?(.*)',
                             linea)
                if m:
                    for i, f in enumerate(re.findall(NOMBRE, m.group(2)), int(m.group(1))):
                        self.tabla[i] = f
                continue
            if actual is None:
                continue
            for m in re.finditer(r'\((?:return_)?call ' + NOMBRE, linea):
                firma = firma_invoke(m.group(1))
                if firma is None:
                    self.llamadas[actual].add(m.group(1))
                    continue
                # The wrapper's first operand, the table index, starts the next line; a
                # constant one names the only function it can call.
                indice = re.match(r'\s*\(i32\.const (\d+)\)$', lineas[n + 1])
                self.invocaciones[actual].add((firma, int(indice.group(1)) if indice else None))
            for m in re.finditer(r'\((?:return_)?call_indirect (?:\$\S+ )?\(type ' + NOMBRE,
                                 linea):
                self.indirectas[actual].add(self.tipos[m.group(1)])
            for m in re.finditer(r'\(global\.[gs]et ' + NOMBRE, linea):
                self.globales[actual].add(m.group(1))


def lee_firma(texto):
    """The signature, (params, results), of a function's or a type's text."""
    parametros = []
    for m in re.finditer(r'\(param((?: [^()\s]+)+)\)', texto):
        tipos = m.group(1).split()
        # (param $0 i32) names one; (param i32 i32) gives several.
        parametros += tipos[1:] if tipos[0].startswith('$') else tipos
    resultados = []
    for m in re.finditer(r'\(result((?: [^()\s]+)+)\)', texto):
        resultados += m.group(1).split()
    return tuple(parametros), tuple(resultados)


def firma_invoke(nombre):
    """The signature of the table function an invoke_SIG import calls, or None when the
    function is not one."""
    m = re.search(r'(?:^|\$)invoke_([vijfd])([ijfd]*)$', nombre)
    if not m:
        return None
    parametros = sum((TIPOS_LETRA[c] for c in m.group(2)), ())
    return parametros, TIPOS_LETRA[m.group(1)]


def calcula_esperas(modulo):
    """The functions and imports that can wait, to a fixpoint from the sleeping import."""
    if DORMIDOR not in modulo.importadas:
        falla(f'the module imports no {DORMIDOR}: there is nothing to find')
    pueden = {DORMIDOR}
    # The table's functions by signature; an invoke_ wrapper in the table calls one of them.
    por_firma = {}
    for f in modulo.tabla.values():
        por_firma.setdefault(modulo.firmas[f], set()).add(f)
    for f, invocaciones in modulo.invocaciones.items():
        for firma, indice in invocaciones:
            if indice is not None and modulo.firmas.get(modulo.tabla.get(indice)) != firma:
                falla(f'{desescapa(f)} calls an invoke_ wrapper with the table index {indice}, '
                      'whose function is not of its signature')
    invokes = {i: firma_invoke(i) for i in modulo.importadas if firma_invoke(i)}
    cambia = True
    while cambia:
        cambia = False
        firmas_que_esperan = {s for s, fs in por_firma.items() if fs & pueden}

        def espera(invocacion):
            firma, indice = invocacion
            if indice is None:
                return firma in firmas_que_esperan
            return modulo.tabla.get(indice) in pueden

        for i, s in invokes.items():
            if i not in pueden and s in firmas_que_esperan:
                pueden.add(i)
                cambia = True
        for f in modulo.llamadas:
            if f not in pueden and (modulo.llamadas[f] & pueden
                                    or modulo.indirectas[f] & firmas_que_esperan
                                    or any(map(espera, modulo.invocaciones[f]))):
                pueden.add(f)
                cambia = True
    return pueden


def desescapa(nombre):
    """A name as the module's name section holds it: wasm-dis writes \\XX for a byte."""
    return re.sub(rb'\\([0-9a-f]{2})', lambda m: bytes([int(m.group(1), 16)]),
                  nombre.encode()).decode()


def patron(nombre, nombres):
    """The name as -sASYNCIFY_ONLY=@FILE takes it, NAMES being all the module's. emcc reads
    '.' as a space, so the span from before the first dot to the last is written as the
    wildcard '*'. The span starts where the text before it is no function's name (binaryen's
    matcher fails on one) and leaves the brackets balanced (binaryen splits the list at the
    commas outside them)."""
    if '.' not in nombre:
        return nombre
    inicio, fin = nombre.index('.'), nombre.rindex('.') + 1
    while nombre[:inicio] in nombres or not equilibrado(nombre[inicio:fin]):
        inicio -= 1
    return nombre[:inicio] + '*' + nombre[fin:]


def equilibrado(texto):
    return all(texto.count(a) == texto.count(c) for a, c in ('()', '<>', '[]'))


class Choque(Exception):
    """binaryen's own matcher would read past the end of a name."""


def coincide(patron_, nombre):
    """Whether the name matches the pattern, '*' standing for any text, as binaryen's matcher
    tells it; Choque where that matcher would fail, which it does when at a '*' the name's
    rest is the pattern's text before it."""

    @functools.lru_cache(maxsize=None)
    def desde(p, n):
        largo = len(nombre) - n
        for i in range(len(patron_) - p):
            if patron_[p + i] == '*':
                if desde(p + i + 1, n + i):
                    return True
                if largo == 0:
                    return False
                if largo == i:
                    raise Choque(patron_)
                return desde(p + i, n + i + 1)
            if i >= largo or patron_[p + i] != nombre[n + i]:
                return False
        return largo == len(patron_) - p

    return desde(0, 0)


def nombrados(patron_, nombres):
    """The names the pattern matches."""
    try:
        return {n for n in nombres if coincide(patron_, n)}
    except Choque:
        falla(f'binaryen cannot match the pattern {patron_}')


def nombra(modulo):
    """The module's defined functions by their names in its name section."""
    return {desescapa(f): f for f in modulo.llamadas}


def lee_modulo(camino):
    salida = subprocess.run(['wasm-dis', camino], capture_output=True, text=True)
    if salida.returncode != 0:
        falla(f'wasm-dis could not read {camino}: {salida.stderr.strip()}')
    return Modulo(salida.stdout)


def falla(mensaje):
    sys.exit(f'asincronia.py: {mensaje}')


def escribe_lista(modulo_camino, lista_camino, sin):
    modulo = lee_modulo(modulo_camino)
    if not modulo.llamadas:
        falla(f'{modulo_camino} has no functions')
    todos = nombra(modulo)
    funciones = sorted(desescapa(f) for f in calcula_esperas(modulo) - modulo.importadas)
    if not funciones:
        falla(f'no function of {modulo_camino} calls {DORMIDOR}')
    if sin is not None:
        if sin not in funciones:
            falla(f'--sin {sin}: no such function can wait')
        funciones.remove(sin)
    # One pattern a function, but none for a function that another's already names (a name
    # may hold a '*' of its own): binaryen warns of a pattern no function matches first.
    patrones = {f: patron(f, todos) for f in funciones}
    nombran = {f: nombrados(p, todos) for f, p in patrones.items()}
    lista = []
    nombres = set()
    for f in sorted(funciones, key=lambda f: -len(nombran[f])):
        if f not in nombres:
            lista.append(patrones[f])
            nombres |= nombran[f]
    if nombres != set(funciones):
        falla('the list would instrument ' + ', '.join(sorted(nombres - set(funciones))))
    with open(lista_camino, 'w') as salida:
        salida.write(''.join(p + '\n' for p in lista))


def comprueba(modulo_camino, lista_camino, otros):
    try:
        revisa(modulo_camino, lista_camino)
    except SystemExit:
        for camino in [modulo_camino] + otros:
            if os.path.exists(camino):
                os.remove(camino)
        raise
    quita_nombres(modulo_camino)


def revisa(modulo_camino, lista_camino):
    modulo = lee_modulo(modulo_camino)
    with open(lista_camino) as lista:
        patrones = lista.read().splitlines()
    if 'asyncify_stop_unwind' not in modulo.globales:
        falla(f'{modulo_camino} was not made by asyncify, or has no names')
    todos = nombra(modulo)
    # The state's globals: those asyncify_stop_unwind touches; only asyncify's code does.
    estado = modulo.globales['asyncify_stop_unwind']
    instrumentadas = {desescapa(f) for f, g in modulo.globales.items()
                      if g & estado and not f.startswith('asyncify_')}
    esperan = {desescapa(f) for f in calcula_esperas(modulo) - modulo.importadas}
    errores = []
    listadas = set()
    for p in patrones:
        nombres = nombrados(p, todos)
        if not nombres:
            errores.append(f'{p} of {lista_camino} is not in the module')
        listadas |= nombres
    errores += [f'{f} can wait but is not instrumented' for f in sorted(esperan - instrumentadas)]
    errores += [f'{f} is instrumented but not listed' for f in sorted(instrumentadas - listadas)]
    errores += [f'{f} is listed but not instrumented' for f in sorted(listadas - instrumentadas)]
    if errores:
        falla('asyncify and the paths that wait disagree:\n  ' + '\n  '.join(errores))


def lee_leb(datos, i):
    valor, desplazamiento = 0, 0
    while True:
        byte = datos[i]
        i += 1
        valor |= (byte & 0x7f) << desplazamiento
        desplazamiento += 7
        if byte < 0x80:
            return valor, i


def quita_nombres(camino):
    """Rewrites the module without its custom section "name", byte for byte otherwise."""
    with open(camino, 'rb') as f:
        datos = f.read()
    partes = [datos[:8]]
    i = 8
    while i < len(datos):
        inicio = i
        tamano, i = lee_leb(datos, i + 1)
        fin = i + tamano
        if datos[inicio] == 0:
            largo, j = lee_leb(datos, i)
            if datos[j:j + largo] == b'name':
                i = fin
                continue
        partes.append(datos[inicio:fin])
        i = fin
    temporal = camino + '.sin_nombres'
    with open(temporal, 'wb') as f:
        f.write(b''.join(partes))
    os.replace(temporal, camino)


def main():
    args = sys.argv[1:]
    if len(args) in (3, 5) and args[0] == 'lista' and (len(args) == 3 or args[3] == '--sin'):
        escribe_lista(args[1], args[2], args[4] if len(args) == 5 else None)
    elif len(args) >= 3 and args[0] == 'comprueba':
        comprueba(args[1], args[2], args[3:])
    else:
        sys.exit(__doc__.split('\n\n', 1)[1])


if __name__ == '__main__':
    main()
