#!/usr/bin/env bash
# The outputs (--capture, --record, --wav) whatever way a run ends: refused at the start, a
# write that fails (a file size limit standing in for a full disk, the test leaving SIGXFSZ
# alone; a capture whose name is a directory; standard output into a closed pipe), Esc,
# --frames, SIGINT, SIGTERM, SIGHUP, the window's close button, the display going away, and a
# display that never answers. For each: the status, the message, no temporary file left, and
# every output there is complete (parsed back). The signal and close rows run brol1 in a
# window, in real time, so that they need a display (./check starts Xvfb); the display rows
# make their own.
# Usage: salidas.sh BIN DATA
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
datos=$(cd "$2" && pwd)

# Past the title (Enter), into the level, and Esc there: brol1 fades out and ends with 0.
printf '2 enter down\n4 enter up\n' > "$tmp/al_nivel.teclas"
printf '2 enter down\n4 enter up\n1650 esc down\n1652 esc up\n' > "$tmp/esc.teclas"

# comprueba KIND PATH: PATH is absent or a complete output of its kind, and its folder holds
# no temporary file.
comprueba() {
    /usr/bin/python3 - "$@" <<'PY'
import os, struct, sys
from PIL import Image

tipo, ruta = sys.argv[1], sys.argv[2]
carpeta = ruta if tipo == "capture" else os.path.dirname(ruta)
sobras = [n for n in os.listdir(carpeta) if n.startswith(".")] if os.path.isdir(carpeta) else []
if sobras:
    sys.exit("left behind: " + " ".join(sobras))
if tipo == "capture":
    for n in sorted(os.listdir(ruta)) if os.path.isdir(ruta) else []:
        if os.path.isdir(os.path.join(ruta, n)):
            continue
        with Image.open(os.path.join(ruta, n)) as im:
            im.load()
            if im.mode != "P" or im.size not in ((320, 200), (640, 400)):
                sys.exit(f"{n}: {im.mode} {im.size}")
elif os.path.isfile(ruta) and tipo == "gif":
    datos = open(ruta, "rb").read()
    if not datos.startswith(b"GIF89a") or not datos.endswith(b"\x3b"):
        sys.exit("the GIF has no header or no trailer")
    with Image.open(ruta) as im:
        for i in range(getattr(im, "n_frames", 1)):
            im.seek(i)
            im.load()
elif os.path.isfile(ruta) and tipo == "wav":
    datos = open(ruta, "rb").read()
    riff, datos_n = struct.unpack_from("<I", datos, 4)[0], struct.unpack_from("<I", datos, 40)[0]
    if datos[:4] != b"RIFF" or riff != len(datos) - 8 or datos_n != len(datos) - 44:
        sys.exit(f"the WAV's header says {riff} and {datos_n} bytes for {len(datos)}")
PY
}

# caso NAME KIND STATUS MESSAGE EXISTS [ulimit -f KB] -- ARGS: one run of brol1 headless.
# EXISTS is yes when the output must be there, no when it must not, - when it is not made.
caso() {
    local nombre=$1 tipo=$2 esperado=$3 mensaje=$4 existe=$5 limite=$6
    shift 7
    local dir=$tmp/$nombre salida estado
    mkdir -p "$dir"
    local objetivo=$dir/salida
    [ "$tipo" = gif ] && objetivo=$dir/salida.gif
    [ "$tipo" = wav ] && objetivo=$dir/salida.wav
    local opcion=(--capture "$objetivo" --capture-range 1560:1600)
    [ "$tipo" = gif ] && opcion=(--record "$objetivo" --capture-range 1400:1700)
    [ "$tipo" = wav ] && opcion=(--wav "$objetivo")
    [ "$tipo" = ninguno ] && opcion=()
    salida=$(cd "$dir" && ulimit -f "$limite" &&
        "$bin/brol1" --headless --data "$datos" "${opcion[@]}" "$@" 2>&1 >/dev/null)
    estado=$?
    [ "$estado" -eq "$esperado" ] || falla "$nombre: status $estado, not $esperado ($salida)"
    [[ "$salida" == *"$mensaje"* ]] || falla "$nombre: the message '$salida' lacks '$mensaje'"
    local error
    error=$(comprueba "$tipo" "$objetivo" 2>&1) || falla "$nombre: $error"
    if [ "$existe" = yes ] && [ ! -e "$objetivo" ]; then falla "$nombre: no output"; fi
    if [ "$existe" = no ] && [ -e "$objetivo" ] && [ "$tipo" != capture ]; then
        falla "$nombre: an output was left"
    fi
    if [ "$existe" = no ] && [ -d "$objetivo" ] && [ -n "$(ls -A "$objetivo")" ]; then
        falla "$nombre: captures were written"
    fi
}

sin=unlimited
for tipo in capture gif wav; do
    # Refused at the start: by another option, or because the output's name is a directory.
    caso "$tipo-datos" "$tipo" 2 "--data" no $sin -- --data "$tmp/no-such-dir"
    mkdir -p "$tmp/$tipo-carpeta/salida.gif" "$tmp/$tipo-carpeta/salida.wav"
    [ "$tipo" = capture ] && touch "$tmp/$tipo-carpeta/salida"
    caso "$tipo-carpeta" "$tipo" 2 "salida" - $sin -- --frames 10
    [ "$tipo" = capture ] || [ -d "$tmp/$tipo-carpeta/salida.$tipo" ] || falla "$tipo-carpeta: the directory went"
    # The ends a run can have: all outputs whole.
    caso "$tipo-esc" "$tipo" 0 "" yes $sin -- --keys "$tmp/esc.teclas"
    caso "$tipo-frames" "$tipo" 124 "" yes $sin -- --keys "$tmp/al_nivel.teclas" --frames 1620
    # A write that fails partway: status 1, one message naming the file, no partial file.
    caso "$tipo-lleno" "$tipo" 1 "cannot write: File too large" no 4 -- \
        --keys "$tmp/al_nivel.teclas" --frames 1700
done
# A capture that finds a directory where a picture goes fails there.
mkdir -p "$tmp/capture-ocupada/salida/001570.png"
caso capture-ocupada capture 1 "001570.png: cannot write: it is a directory" yes $sin -- \
    --keys "$tmp/al_nivel.teclas" --frames 1620
[ -e "$tmp/capture-ocupada/salida/001569.png" ] || falla "capture-ocupada: the earlier pictures were not kept"

# Two outputs that name one file, and outputs that are not regular files.
caso mismo ninguno 2 "name the same file" no $sin -- --record "$tmp/x" --wav "$tmp/x"
ln -s "$tmp/objetivo" "$tmp/enlace.wav"
echo "keep me" > "$tmp/objetivo"
caso enlace ninguno 2 "symbolic link" no $sin -- --wav "$tmp/enlace.wav" --frames 10
[ "$(cat "$tmp/objetivo")" = "keep me" ] || falla "enlace: the link's target was written"
# The capture folder's write probe takes a fresh name of its own: links to a file of the
# user's at the names it might have used stay as they were, and so does the file.
mkdir -p "$tmp/sonda/salida"
echo "keep me" > "$tmp/sonda/mio"
ln -s "$tmp/sonda/mio" "$tmp/sonda/salida/.escritura"
ln -s "$tmp/sonda/mio" "$tmp/sonda/salida/.brol-prueba"
(cd "$tmp/sonda" && "$bin/brol1" --headless --data "$datos" --capture salida --frames 3 \
    > /dev/null 2>&1)
[ $? -eq 124 ] || falla "sonda: the capture did not run"
[ "$(cat "$tmp/sonda/mio")" = "keep me" ] || falla "sonda: the file behind the link was written"
[ -L "$tmp/sonda/salida/.escritura" ] && [ -L "$tmp/sonda/salida/.brol-prueba" ] ||
    falla "sonda: a link went"
[ "$(ls -A "$tmp/sonda/salida" | tr '\n' ' ')" = ".brol-prueba .escritura 000000.png 000001.png 000002.png " ] ||
    falla "sonda: the folder holds $(ls -A "$tmp/sonda/salida" | tr '\n' ' ')"
mkfifo "$tmp/tuberia.wav"
caso tuberia ninguno 2 "not a regular file" no $sin -- --wav "$tmp/tuberia.wav" --frames 10
[ -p "$tmp/tuberia.wav" ] || falla "tuberia: the FIFO was replaced"
if [ "$(id -u)" -eq 0 ] && mknod "$tmp/nulo.wav" c 1 3 2>/dev/null; then
    caso nulo ninguno 2 "not a regular file" no $sin -- --wav "$tmp/nulo.wav" --frames 10
    [ -c "$tmp/nulo.wav" ] || falla "nulo: the device node was replaced"
fi
# A recording with no frame is no GIF.
caso sin-cuadros gif 124 "brol1: --record: no refresh was recorded" no $sin -- --frames 0

# Standard output into a pipe that nobody reads: the first line fails as a write does, status
# 1, and the outputs are finished.
dir=$tmp/tubo-cerrado
mkdir -p "$dir"
error=$(cd "$dir" && /usr/bin/python3 - "$bin/brol1" --headless --data "$datos" --keys "$tmp/al_nivel.teclas" \
    --frames 1700 --record salida.gif --wav salida.wav --capture capturas 2>&1 <<'PY'
import os, subprocess, sys
lectura, escritura = os.pipe()
os.close(lectura)
sys.exit(subprocess.run(sys.argv[1:], stdout=escritura).returncode)
PY
)
estado=$?
[ "$estado" -eq 1 ] || falla "tubo-cerrado: status $estado, not 1 ($error)"
[[ "$error" == *"brol1: standard output: cannot write: Broken pipe"* ]] ||
    falla "tubo-cerrado: the message '$error' does not name standard output"
for tipo in capture gif wav; do
    objetivo=$dir/capturas
    [ "$tipo" = gif ] && objetivo=$dir/salida.gif
    [ "$tipo" = wav ] && objetivo=$dir/salida.wav
    e=$(comprueba "$tipo" "$objetivo" 2>&1) || falla "tubo-cerrado: $tipo: $e"
done
[ -e "$dir/salida.wav" ] || falla "tubo-cerrado: no WAV"

# A display that takes the connection and never answers (a socket of this test's, at a display
# number nobody uses): status 2 at the deadline with a message that names it, and no file of
# those asked for; a signal while it waits ends the run at once, leaving nothing either.
for n in $(seq 400 499); do [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break; done
mkdir -p /tmp/.X11-unix "$tmp/mudo"
/usr/bin/python3 - "/tmp/.X11-unix/X$n" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
abiertas = []
while True:
    abiertas.append(s.accept()[0])
PY
mudo=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
for fin in plazo TERM; do
    (cd "$tmp/mudo" && DISPLAY=":$n" exec timeout 20 "$bin/brol1" --data "$datos" --record a.gif \
        --wav a.wav --capture capturas --record-keys a.teclas > /dev/null 2> "$tmp/mudo.error") &
    pid=$!
    esperado=2
    if [ "$fin" = TERM ]; then
        sleep 1
        pkill -TERM -P "$pid" -x brol1
        esperado=143
    fi
    wait "$pid"
    estado=$?
    [ "$estado" -eq "$esperado" ] || falla "mudo-$fin: status $estado, not $esperado: $(cat "$tmp/mudo.error")"
    if [ "$fin" = plazo ]; then
        grep -q "no display server answers at DISPLAY=:$n" "$tmp/mudo.error" ||
            falla "mudo: the message '$(cat "$tmp/mudo.error")' does not name the display"
    fi
    [ -z "$(ls -A "$tmp/mudo")" ] || falla "mudo-$fin: left $(ls -A "$tmp/mudo" | tr '\n' ' ')"
done
kill "$mudo"
rm -f "/tmp/.X11-unix/X$n"

# The display goes away during the run (an Xvfb of this test's own, killed, or the window's
# connection cut by xdotool windowkill): status 1, a line that says so, every output finished
# as when the window closes, the key record's last line telling where the run stopped.
if command -v Xvfb > /dev/null; then
    for perdida in servidor conexion; do
        dir=$tmp/sin-x-$perdida
        mkdir -p "$dir"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$dir/numero" > /dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 100); do [ -s "$dir/numero" ] && break; sleep 0.1; done
        pantalla=:$(head -n 1 "$dir/numero")
        (cd "$dir" && DISPLAY=$pantalla exec "$bin/brol1" --data "$datos" \
            --keys "$tmp/al_nivel.teclas" --capture capturas --capture-range 0:400 \
            --record salida.gif --wav salida.wav --record-keys salida.teclas > /dev/null 2> "$dir/error") &
        pid=$!
        sleep 3
        if [ "$perdida" = servidor ]; then
            kill "$xvfb"
        else
            ventana=$(DISPLAY=$pantalla timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
            DISPLAY=$pantalla xdotool windowkill "$ventana" || falla "sin-x-$perdida: no window to cut"
        fi
        for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && { falla "sin-x-$perdida: still running after 20 s"; kill -9 "$pid"; }
        wait "$pid"
        estado=$?
        kill "$xvfb" 2> /dev/null
        wait "$xvfb" 2> /dev/null
        [ "$estado" -eq 1 ] || falla "sin-x-$perdida: status $estado, not 1: $(cat "$dir/error")"
        grep -q "brol1: the display went away" "$dir/error" ||
            falla "sin-x-$perdida: the message was '$(cat "$dir/error")'"
        for tipo in capture gif wav; do
            objetivo=$dir/capturas
            [ "$tipo" = gif ] && objetivo=$dir/salida.gif
            [ "$tipo" = wav ] && objetivo=$dir/salida.wav
            [ -e "$objetivo" ] || falla "sin-x-$perdida: no $tipo output"
            error=$(comprueba "$tipo" "$objetivo" 2>&1) || falla "sin-x-$perdida: $tipo: $error"
        done
        [ -n "$(ls "$dir/capturas")" ] || falla "sin-x-$perdida: no capture was written"
        tail -n 1 "$dir/salida.teclas" | grep -q "stopped at refresh [0-9]* with status 1" ||
            falla "sin-x-$perdida: the key record ends '$(tail -n 1 "$dir/salida.teclas")'"
    done
else
    echo "no Xvfb: the lost display row was not run"
fi

# A second SIGINT removes every temporary at once, even while each of the pool's threads is
# making a capture and the GIF, the WAV and the key record are under way: nothing is left.
for vez in $(seq 30); do
    dir=$tmp/doble-$vez
    mkdir -p "$dir/capturas"
    (cd "$dir" && exec "$bin/brol1" --headless --data "$datos" --keys "$tmp/al_nivel.teclas" \
        --frames 100000 --capture capturas --record salida.gif --wav salida.wav \
        --record-keys salida.teclas > /dev/null 2>&1) &
    pid=$!
    for _ in $(seq 100); do [ -n "$(ls "$dir/capturas")" ] && break; sleep 0.02; done
    kill -INT "$pid"
    kill -INT "$pid"
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { falla "doble-$vez: still running after 20 s"; kill -9 "$pid"; }
    wait "$pid"
    estado=$?
    [ "$estado" -eq 130 ] || [ "$estado" -eq 0 ] || falla "doble-$vez: status $estado"
    sobras=$(ls -A "$dir" "$dir/capturas" | grep '^\.' | tr '\n' ' ')
    [ -z "$sobras" ] || falla "doble-$vez: left behind: $sobras"
done

# SIGINT, SIGTERM and SIGHUP end a run in a window as if it stopped there, and so does
# closing the window, with status 0: every output finished.
if [ -n "${DISPLAY:-}" ]; then
    for fin in INT TERM HUP cierre; do
        dir=$tmp/fin-$fin
        mkdir -p "$dir/capturas"
        (cd "$dir" && exec "$bin/brol1" --data "$datos" --keys "$tmp/al_nivel.teclas" \
            --capture capturas --capture-range 0:400 --record salida.gif --wav salida.wav \
            > /dev/null 2> "$dir/error") &
        pid=$!
        sleep 3
        if [ "$fin" = cierre ]; then
            esperado=0
            ventana=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
            /usr/bin/python3 "$(dirname "$0")/ventana/cierra_ventana.py" "$ventana" ||
                falla "cierre: the window '$ventana' could not be asked to close"
        else
            esperado=$((128 + $(kill -l "$fin")))
            kill -"$fin" "$pid"
        fi
        for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && { falla "$fin: still running after 20 s"; kill -9 "$pid"; }
        wait "$pid"
        estado=$?
        [ "$estado" -eq "$esperado" ] || falla "$fin: status $estado, not $esperado: $(cat "$dir/error")"
        for tipo in capture gif wav; do
            objetivo=$dir/capturas
            [ "$tipo" = gif ] && objetivo=$dir/salida.gif
            [ "$tipo" = wav ] && objetivo=$dir/salida.wav
            [ -e "$objetivo" ] || falla "$fin: no $tipo output"
            error=$(comprueba "$tipo" "$objetivo" 2>&1) || falla "$fin: $tipo: $error"
        done
        [ -n "$(ls "$dir/capturas")" ] || falla "$fin: no capture was written"
    done
else
    echo "no X display: the signal and close rows were not run"
fi

termina "output checks"
