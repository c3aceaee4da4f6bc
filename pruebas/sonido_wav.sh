#!/usr/bin/env bash
# The library's sound effects as WAV files, made by efectos headless with --wav: their length,
# the frequency of their tone over time, silence after nosound, and no edge sharper than a
# band-limited step. Also efectos' refusals and --wav's file handling.
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)

# A missing or bad effect number: the usage, status 2.
for malo in "" 0 5 x 12 --headless; do
    salida=$("$bin/efectos" $malo 2>&1 >/dev/null); estado=$?
    [ "$estado" -eq 2 ] || falla "efectos $malo gave status $estado, not 2"
    [[ "$salida" == *"Usage: efectos N"* ]] || falla "efectos $malo: no usage but '$salida'"
done
"$bin/efectos" --help | grep -q -- "--wav" || falla "--help does not list --wav"

# A relative name stands before --data; the file is whole and nothing is left beside it.
for n in 1 2 3 4; do
    (cd "$tmp" && "$bin/efectos" $n --headless --data / --wav "e$n.wav" > /dev/null) ||
        falla "efectos $n gave status $?"
done
ls "$tmp"/*.tmp > /dev/null 2>&1 && falla "a temporary file was left behind"
salida=$("$bin/efectos" 1 --headless --wav "$tmp/no-such-dir/a.wav" 2>&1); estado=$?
[ "$estado" -eq 2 ] && [[ "$salida" == *"--wav"* ]] || falla "an unwritable --wav gave $estado: '$salida'"
for sin_nombre in "--wav" "--wav="; do
    salida=$("$bin/efectos" 1 --headless $sin_nombre 2>&1); estado=$?
    [ "$estado" -eq 2 ] && [[ "$salida" == *"--wav"* ]] || falla "$sin_nombre gave $estado: '$salida'"
done

python3 - "$tmp" <<'PY' || fallos=$((fallos + 1))
import array, bisect, sys, wave

A = 8000  # the speaker's amplitude
HZ = 48000
TIMER = 1193182
PUERTO = 1000  # ns that a port access takes
VENTANA = 4000000  # ns, measured every PASO
PASO = 2000000
MS = 10**6
fallos = []


def falla(texto):
    fallos.append(texto)
    print("FAIL: " + texto)


def retraso(ms):  # delay(): 1193 timer ticks to the millisecond
    return ms * 1193 * 10**9 // TIMER


# The frequencies that each effect's loops hand to sound(): their counters' low 16 bits.
def frecuencias(n):
    if n == 1:
        return [c & 0xFFFF for c in range(0, 100000)]
    if n == 2:
        return [c & 0xFFFF for c in range(100000, 0, -1)]
    if n == 3:
        return list(range(10000, 0, -1)) + list(range(0, 10000))
    f = []
    for c in range(100000, 0, -1):
        f += [c & 0xFFFF, (100000 - c) & 0xFFFF]
    return f


# When each call's divisor is whole (its high byte written) and the tone it gives, when
# nosound switches the speaker off, and the end of the run, efectos' 250 ms later.
def linea_de_tiempo(n):
    t = retraso(100) if n == 3 else 0
    momentos, tonos = [], []
    for f in frecuencias(n):
        if f <= 18:
            continue
        t += PUERTO * (3 if momentos else 5)  # the first also switches it on
        momentos.append(t)
        tonos.append(TIMER / (1193181 // f))
    apaga = t + 2 * PUERTO
    return momentos, tonos, apaga, apaga + retraso(250)


def muestra(t):
    return t * HZ // 10**9


# The edges: where the wave crosses zero between its levels, once it is a quarter of the
# amplitude past it, in ns.
def bordes(x):
    b, lado, cruce = [], 0, 0.0
    for i in range(1, len(x)):
        if (x[i - 1] < 0) != (x[i] < 0):
            cruce = i - 1 + x[i - 1] / (x[i - 1] - x[i])
        nuevo = 1 if x[i] > A // 4 else -1 if x[i] < -A // 4 else lado
        if nuevo != lado and lado:
            b.append(cruce * 10**9 / HZ)
        lado = nuevo
    return b


# The sweep's mean frequency over [a, z), and its lowest and highest.
def tono(momentos, tonos, a, z):
    i = max(bisect.bisect_right(momentos, a) - 1, 0)
    suma, menor, mayor, t = 0.0, 1e9, 0.0, a
    while t < z:
        hasta = min(z, momentos[i + 1]) if i + 1 < len(momentos) else z
        suma += tonos[i] * (hasta - t)
        menor, mayor = min(menor, tonos[i]), max(mayor, tonos[i])
        t, i = hasta, i + 1
    return suma / (z - a), menor, mayor


def analiza(n, ruta):
    nombre = "sonido" + ("" if n == 1 else str(n))
    w = wave.open(ruta)
    formato = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
    if formato != (1, 2, HZ, "NONE"):
        return falla("%s: %s is not 16-bit mono PCM at 48 kHz" % (nombre, formato))
    x = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        x.byteswap()
    momentos, tonos, apaga, fin = linea_de_tiempo(n)

    # Every sample up to the end of the run.
    if len(x) != muestra(fin):
        falla("%s: %d samples, not %d" % (nombre, len(x), muestra(fin)))
    print("%s: %d samples (%.3f s of sound), nosound at %.3f ms"
          % (nombre, len(x), len(x) / HZ, apaga / MS))

    # Silence before the first call and after nosound, past the reach of a step.
    antes = sum(1 for v in x[: max(muestra(momentos[0]) - 20, 0)] if v)
    despues = sum(1 for v in x[muestra(apaga) + 20 :] if v)
    if antes or despues:
        falla("%s: %d samples sound before the first call, %d after nosound"
              % (nombre, antes, despues))

    # sonido's first count, 62799 (19 Hz), holds OUT high for 26.3 ms while the sweep goes
    # on: a count loads only when the half-cycle under way ends.
    if n == 1:
        alta = [v for v in x[20 : muestra(momentos[0] + (62799 + 1) // 2 * 10**9 // TIMER) - 20]]
        if set(alta) != {A}:
            falla("sonido: the first half-cycle is not all %d but %d to %d" % (A, min(alta), max(alta)))

    b = bordes(x)

    # A step band-limited below 20 kHz moves at most 40/48 of its height from one sample to
    # the next: only where edges crowd together, a tone near the band limit, does the wave
    # move faster.
    limite = 2 * A * 40 // 48
    for i in range(1, len(x)):
        if abs(x[i] - x[i - 1]) > limite:
            t = i * 10**9 / HZ
            cerca = bisect.bisect_right(b, t + 8e9 / HZ) - bisect.bisect_left(b, t - 8e9 / HZ)
            if cerca < 3:
                falla("%s: a jump of %d at %.3f ms, %d edges near it"
                      % (nombre, x[i] - x[i - 1], t / MS, cerca))
                break
    if n == 4:  # two sweeps crossing: no one tone to follow
        return

    # In each 4 ms where the sweep stays from 2 to 13 kHz and the chip keeps up (no gap of a
    # millisecond between edges: a half-cycle begun at a low frequency holds on), the tone's
    # frequency is the sweep's.
    medidas = []
    for a in range(momentos[0] + MS, apaga, PASO):
        z = a + VENTANA
        _, menor, mayor = tono(momentos, tonos, a - MS, z)
        cerca = b[bisect.bisect_left(b, a - MS) : bisect.bisect_right(b, z + MS)]
        if menor < 2000 or mayor > 13000 or not cerca or cerca[0] > a or cerca[-1] < z:
            continue
        if max(q - p for p, q in zip(cerca, cerca[1:])) > MS:
            continue
        media = tono(momentos, tonos, a, z)[0]
        medida = (bisect.bisect_left(b, z) - bisect.bisect_left(b, a)) / 2 / (VENTANA / 1e9)
        medidas.append((a, medida))
        if abs(medida - media) > 0.04 * media + 250:
            falla("%s: %.0f Hz at %.0f-%.0f ms, the sweep %.0f Hz"
                  % (nombre, medida, a / MS, z / MS, media))
    print("  measured, ms:Hz " + " ".join("%.0f:%.0f" % (a / MS, f) for a, f in medidas))

    # Rising for sonido, falling for sonido2, down then up for sonido3 (it turns at 30 ms).
    def sube(a):
        return n == 1 or (n == 3 and a >= momentos[0] + 30 * MS)
    for (a, f), (a2, f2) in zip(medidas, medidas[1:]):
        if a2 == a + PASO and sube(a) == sube(a2) and (f2 > f) != sube(a):
            falla("%s: %.0f Hz at %.0f ms, then %.0f Hz" % (nombre, f, a / MS, f2))
    subidas = sum(1 for a, _ in medidas if sube(a))
    bajadas = len(medidas) - subidas
    esperadas = {1: (6, 0), 2: (0, 16), 3: (5, 5)}[n]
    if subidas < esperadas[0] or bajadas < esperadas[1]:
        falla("%s: measured %d stretches of 4 ms rising, %d falling" % (nombre, subidas, bajadas))


for n in range(1, 5):
    analiza(n, "%s/e%d.wav" % (sys.argv[1], n))
sys.exit(1 if fallos else 0)
PY

termina "sound checks"
