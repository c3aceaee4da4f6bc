#!/usr/bin/env bash
# Host options of a whole program: refusals with exit status 2 and a message that names the
# culprit, the refresh limit's status 124, and captures that come out the same every run.
# Arguments: the programs' folder and the project's version.
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
version=$2
prog=$bin/funde_texto

# Each refusal: the arguments, then a piece of text the message must contain.
rechaza() {
    local esperado=$1; shift
    local salida estado
    salida=$("$prog" --headless "$@" 2>&1 >/dev/null); estado=$?
    [ "$estado" -eq 2 ] || falla "$* gave status $estado, not 2"
    [[ "$salida" == *"$esperado"* ]] || falla "$*: message '$salida' does not name '$esperado'"
}

printf '10 enter down\n# a comment\n\n12 enter up\n' > "$tmp/bueno.txt"
printf '10 enter down\n11 enter sideways\n' > "$tmp/accion.txt"
printf '10 enter down\n\n12 nokey up\n' > "$tmp/tecla.txt"
printf 'x enter down\n' > "$tmp/refresco.txt"
printf '1 enter down now\n' > "$tmp/sobra.txt"
printf '1 mouse 10 10\n2 mouse 640 10\n' > "$tmp/raton.txt"
touch "$tmp/fichero"

rechaza "--bogus" --bogus
rechaza "--frames" --frames abc
rechaza "--frames" --frames -3
rechaza "--frames" --frames
rechaza "--conventional" --conventional 561
rechaza "--conventional" --conventional 0
rechaza "--scale" --scale 0
rechaza "--xms-handles" --xms-handles 1000
rechaza "--headless" --headless=yes
rechaza "--help takes no value" --help=foo
rechaza "--version takes no value" --version=2
rechaza "--frames" --frames 1099511627776
rechaza "--capture-range" --capture "$tmp/c" --capture-range 9:3
rechaza "--capture-range" --capture "$tmp/c" --capture-range 3
rechaza "--capture-range needs --capture or --record" --capture-range 1:2
rechaza "--record" --record "$tmp/no-such-dir/a.gif"
rechaza "accion.txt:2" --keys "$tmp/accion.txt"
rechaza "tecla.txt:3: unknown key 'nokey'" --keys "$tmp/tecla.txt"
rechaza "refresco.txt:1" --keys "$tmp/refresco.txt"
rechaza "sobra.txt:1" --keys "$tmp/sobra.txt"
rechaza "no-such-file" --keys "$tmp/no-such-file"
rechaza "raton.txt:2: the mouse position 640 10 is outside" --keys "$tmp/raton.txt"
rechaza "--keys needs a file name" --keys ""
rechaza "$tmp is a directory" --keys "$tmp"
rechaza "/dev/zero: line 1 is too long" --keys /dev/zero
rechaza "cannot read /proc/self/mem" --keys /proc/self/mem
rechaza "is more than 16 MiB" --keys <(head -c 17000000 /dev/zero | tr '\0' '\n')
rechaza "$tmp/fichero" --capture "$tmp/fichero/dentro"
rechaza "--data" --data "$tmp/no-such-dir"
rechaza "--volume" --volume 101
rechaza "--record-keys needs a file name" --record-keys ""
rechaza "--record-keys" --record-keys "$tmp/no-such-dir/teclas"
rechaza "--wav and --record-keys name the same file" --wav "$tmp/x" --record-keys "$tmp/x"
rechaza "--screenshots needs a directory" --screenshots ""
rechaza "--config needs a file name" --config ""
[ -d "$tmp/c" ] && [ -n "$(ls -A "$tmp/c")" ] && falla "a refused run wrote captures"

# A display that no server answers at is refused, not run unseen: status 2, a message that
# names it, and no file of those asked for. A video driver that the user names is obeyed.
for n in $(seq 199 299); do [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break; done
mkdir "$tmp/sin_pantalla"
for pantalla in "DISPLAY=:$n" "WAYLAND_DISPLAY=brol-no-such-display"; do
    salida=$(cd "$tmp/sin_pantalla" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
        "$pantalla" "$prog" --frames 5 --wav a.wav --record a.gif 2>&1 >/dev/null); estado=$?
    [ "$estado" -eq 2 ] || falla "$pantalla gave status $estado, not 2"
    [[ "$salida" == *"$pantalla"* ]] || falla "$pantalla: message '$salida' does not name it"
    [ -z "$(ls -A "$tmp/sin_pantalla")" ] || falla "$pantalla left $(ls -A "$tmp/sin_pantalla" | tr '\n' ' ')"
done
# A driver named in SDL_VIDEODRIVER is taken, over a display that does not answer and with no
# display at all.
for entorno in "DISPLAY=:$n SDL_VIDEODRIVER=offscreen" "SDL_VIDEODRIVER=dummy"; do
    # shellcheck disable=SC2086
    env -u WAYLAND_DISPLAY -u DISPLAY $entorno "$prog" --frames 5 > /dev/null 2>&1
    estado=$?
    [ "$estado" -eq 124 ] || falla "$entorno gave status $estado, not 124"
done

# A script that can be read only once is taken up to 16 MiB exactly, and refused past it.
for caso in "16777216 124" "16777217 2"; do
    read -r bytes esperado <<< "$caso"
    salida=$("$prog" --headless --frames 1 --keys <(head -c "$bytes" /dev/zero | tr '\0' '\n') \
        2>&1 > /dev/null)
    estado=$?
    [ "$estado" -eq "$esperado" ] || falla "a piped script of $bytes bytes: status $estado, not $esperado ($salida)"
done

# An output's name may be as long as a name can be: its temporary's name is cut to fit.
for largo in 247 248 255; do
    nombre=$(printf 'a%.0s' $(seq "$largo"))
    mkdir -p "$tmp/largo$largo"
    salida=$(cd "$tmp/largo$largo" && "$prog" --headless --frames 5 --wav "$nombre" 2>&1 > /dev/null)
    estado=$?
    [ "$estado" -eq 124 ] || falla "a WAV named with $largo bytes: status $estado ($salida)"
    [ "$(ls -A "$tmp/largo$largo")" = "$nombre" ] ||
        falla "a WAV named with $largo bytes left $(ls -A "$tmp/largo$largo" | wc -l) files"
done

"$prog" --help | grep -q -- "--capture-range" || falla "--help does not list the options"
[ "$("$prog" --version)" = "funde_texto $version" ] || falla "--version said '$("$prog" --version)'"

# Stops after 50 refreshes with status 124 and writes refreshes 40 to 49, twice alike.
for vez in 1 2; do
    "$prog" --headless --keys "$tmp/bueno.txt" --frames 50 --capture "$tmp/v$vez" \
        --capture-range 40:60 > /dev/null
    estado=$?
    [ "$estado" -eq 124 ] || falla "--frames 50 gave status $estado"
done
[ "$(ls "$tmp/v1")" = "$(printf '%06d.png\n' $(seq 40 49))" ] || falla "captured $(ls "$tmp/v1" | tr '\n' ' ')"
diff -r "$tmp/v1" "$tmp/v2" > /dev/null || falla "two runs of the same script gave other frames"
# The same script through a pipe, read once, gives the same frames.
"$prog" --headless --keys <(cat "$tmp/bueno.txt") --frames 50 --capture "$tmp/v3" \
    --capture-range 40:60 > /dev/null
[ $? -eq 124 ] || falla "a script through a pipe did not run"
diff -r "$tmp/v1" "$tmp/v3" > /dev/null || falla "a script through a pipe gave other frames"

# --record: an animated GIF of the refreshes in the range, the fade giving one frame a step.
(cd "$tmp" && "$prog" --headless --keys bueno.txt --frames 200 --record a.gif --data / \
    --capture-range 0:150 > /dev/null)
cuadros=$(identify "$tmp/a.gif" 2>/dev/null | wc -l)
[ "$cuadros" -ge 40 ] && [ "$cuadros" -le 80 ] || falla "the recording has $cuadros frames"
identify "$tmp/a.gif" | head -n 1 | grep -q " 640x400 " || falla "the text screen is not recorded at 640 x 400"
sobras=$(ls -A "$tmp" | grep '^\.a\.gif\.')
[ -z "$sobras" ] || falla "the recording's temporary file was left behind: $sobras"

# --data runs the program in that directory; --stats reports one line.
salida=$("$prog" --headless --data "$tmp" --frames 5 --stats 2>&1 >/dev/null)
[[ "$salida" == *"refreshes 5, frames presented 0"* ]] || falla "--stats said '$salida'"

# The console text reaches standard output as UTF-8.
"$prog" --headless --frames 3 | grep -q "¡Hola!" || falla "no UTF-8 text on standard output"

termina "host option checks"
