#!/usr/bin/env bash
# The settings file: a table of files with the status and the message each gives, the command
# line over the file, --print-config read back as a file giving the same settings, and
# --save-config writing them whole where the file goes, and nothing else written.
# Usage: ajustes.sh BIN
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
prog=$bin/funde_texto
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp/casa
mkdir -p "$HOME"

# caso NAME STATUS MESSAGE CONTENTS: the file, its run's status, and a piece of its message.
caso() {
    local nombre=$1 esperado=$2 mensaje=$3 salida estado
    printf "$4" > "$tmp/$nombre.conf"
    salida=$("$prog" --headless --frames 1 --config "$tmp/$nombre.conf" 2>&1 >/dev/null)
    estado=$?
    [ "$estado" -eq "$esperado" ] || falla "$nombre: status $estado, not $esperado ($salida)"
    [[ "$salida" == *"$mensaje"* ]] || falla "$nombre: the message '$salida' lacks '$mensaje'"
}
caso bueno 124 "" '# a comment\n\nscale = 2\nfullscreen=yes   # trailing\nvolume = 40\nmute = no\n'
caso vacio 124 "" ''
caso teclas 124 "" 'map.z = y\nmap.y = z\nmap.capslock = none\ngamepad.a = enter\ngamepad.x = none\n'
caso linea_mala 2 "linea_mala.conf:2: expected 'key = value', got 'scale 3'" 'volume = 10\nscale 3\n'
caso desconocido 2 "desconocido.conf:3: unknown setting 'colour'" '\n# x\ncolour = red\n'
caso numero_malo 2 "numero_malo.conf:1: scale: 'big' is not a number from 1 to 16" 'scale = big\n'
caso fuera 2 "fuera.conf:1: volume: '101' is not a number from 0 to 100" 'volume = 101\n'
caso si_no_malo 2 "si_no_malo.conf:1: mute: 'maybe' is not yes or no" 'mute = maybe\n'
caso tecla_mala 2 "tecla_mala.conf:2: map.z: unknown key 'why'" 'map.y = z\nmap.z = why\n'
caso tecla_host_mala 2 "tecla_host_mala.conf:1: map.zz: unknown key 'zz'" 'map.zz = y\n'
caso boton_malo 2 "boton_malo.conf:1: unknown gamepad button 'z'" 'gamepad.z = space\n'
salida=$("$prog" --headless --frames 1 --config "$tmp/no-such.conf" 2>&1 >/dev/null); estado=$?
[ "$estado" -eq 2 ] && [[ "$salida" == *"no-such.conf"* ]] || falla "a missing --config: $estado, $salida"
salida=$("$prog" --headless --frames 1 --config "$tmp" 2>&1 >/dev/null); estado=$?
[ "$estado" -eq 2 ] && [[ "$salida" == *"a directory"* ]] || falla "a folder as --config: $estado, $salida"

# The usual file is read when there is one, and no file is no error.
"$prog" --headless --frames 1 > /dev/null 2>&1 || [ $? -eq 124 ] || falla "no settings file: refused"
mkdir -p "$XDG_CONFIG_HOME/brol"
printf 'volume = 7\n' > "$XDG_CONFIG_HOME/brol/brol.conf"
"$prog" --print-config | grep -qx "volume = 7" || falla "the usual file was not read"
printf 'volume = loud\n' > "$XDG_CONFIG_HOME/brol/brol.conf"
salida=$("$prog" --headless --frames 1 2>&1 >/dev/null); estado=$?
[ "$estado" -eq 2 ] && [[ "$salida" == *"$XDG_CONFIG_HOME/brol/brol.conf:1: volume"* ]] ||
    falla "a bad usual file: $estado, $salida"
"$prog" --help > /dev/null || falla "--help refused over a bad settings file"
rm "$XDG_CONFIG_HOME/brol/brol.conf"

# The command line beats the file.
printf 'scale = 2\nvolume = 40\nmute = yes\nscreenshots = /tmp/fotos\n' > "$tmp/base.conf"
"$prog" --config "$tmp/base.conf" --scale 5 --volume 90 --screenshots /tmp/otras --print-config \
    > "$tmp/impreso"
for linea in "scale = 5" "volume = 90" "mute = yes" "screenshots = /tmp/otras"; do
    grep -qx "$linea" "$tmp/impreso" || falla "over the file: no '$linea' in --print-config"
done

# --print-config read back as a file gives the same settings; every setting has a comment.
"$prog" --config "$tmp/teclas.conf" --fullscreen --no-end-screen --print-config > "$tmp/uno.conf"
"$prog" --config "$tmp/uno.conf" --print-config > "$tmp/dos.conf"
cmp -s "$tmp/uno.conf" "$tmp/dos.conf" || falla "--print-config read back differs: $(diff "$tmp/uno.conf" "$tmp/dos.conf")"
for linea in "map.z = y" "map.y = z" "map.capslock = none" "gamepad.a = enter" "gamepad.b = enter" \
    "gamepad.dpup = up" "gamepad.stickleft = left" "gamepad.back = esc" "fullscreen = yes" \
    "end-screen = no"; do
    grep -qx "$linea" "$tmp/uno.conf" || falla "--print-config lacks '$linea'"
done
python3 - "$tmp/uno.conf" <<'PY' || falla "a setting of --print-config has no comment before it"
import sys
lineas = open(sys.argv[1]).read().split("\n")
for i, l in enumerate(lineas):
    if l and not l.startswith("#") and not l.startswith("gamepad.") and not l.startswith("map."):
        if not lineas[i - 1].startswith("#"):
            sys.exit(l)
PY

# --save-config writes the usual file, making its folder; nothing else writes it.
[ -e "$XDG_CONFIG_HOME/brol/brol.conf" ] && falla "a run wrote the settings file unasked"
"$prog" --scale 4 --save-config 2> "$tmp/error" || falla "--save-config: status $?: $(cat "$tmp/error")"
grep -q "settings written to $XDG_CONFIG_HOME/brol/brol.conf" "$tmp/error" || falla "--save-config said '$(cat "$tmp/error")'"
grep -qx "scale = 4" "$XDG_CONFIG_HOME/brol/brol.conf" || falla "--save-config did not keep --scale 4"
[ -z "$(ls -A "$XDG_CONFIG_HOME/brol" | grep -v '^brol.conf$')" ] || falla "--save-config left $(ls -A "$XDG_CONFIG_HOME/brol")"
"$prog" --config "$tmp/guardado/a/b.conf" --volume 3 --save-config 2>/dev/null &&
    grep -qx "volume = 3" "$tmp/guardado/a/b.conf" || falla "--save-config to --config's file"

# A file replaced keeps its mode; a value with '#', quotes and spaces at its ends comes back.
printf 'volume = 5\n' > "$tmp/privado.conf"
chmod 600 "$tmp/privado.conf"
"$prog" --config "$tmp/privado.conf" --screenshots ' a # "b" ' --save-config 2>/dev/null ||
    falla "--save-config over a file of mode 600: status $?"
[ "$(stat -c %a "$tmp/privado.conf")" = 600 ] || falla "--save-config made mode $(stat -c %a "$tmp/privado.conf") of 600"
"$prog" --config "$tmp/privado.conf" --print-config | grep -qxF 'screenshots = " a # \"b\" "' ||
    falla "--save-config did not quote the folder: $(grep screenshots "$tmp/privado.conf")"
grep -qx "volume = 5" "$tmp/privado.conf" || falla "--save-config lost the file's volume"
# As root, the owner too: a file of another user stays that user's.
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$tmp/privado.conf"
    "$prog" --config "$tmp/privado.conf" --volume 6 --save-config 2>/dev/null ||
        falla "--save-config over another user's file: status $?"
    [ "$(stat -c %u:%g:%a "$tmp/privado.conf")" = 65534:65534:600 ] ||
        falla "--save-config made another user's file $(stat -c %u:%g:%a "$tmp/privado.conf")"
fi

termina "settings checks"
