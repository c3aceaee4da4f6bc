#!/usr/bin/env bash
# The window's hotkeys on brol2, played with xdotool and written down with --record-keys: a
# screenshot is the capture of its refresh at 4:3, each pixel a block of five by six, and the
# title names its file; pause stops the refreshes and leaves the CPU
# idle, and the run goes on from the frame it stopped at; a GIF and a WAV recording start and
# stop; fast forward runs ahead of real time; no hotkey reaches the machine, nor a key pressed
# while paused. Replayed headless, the recording gives the window's own captures and status.
# A screenshot that cannot be written points to the console in the title, in either language.
source "$(dirname "$0")/comun.sh"
py=/usr/bin/python3  # Debian's, with PIL
datos=$(cd "$bin/../datos" && pwd)
fotos=$tmp/fotos/brol

abre brol2 --data "$datos" --record-keys "$tmp/grabadas" --capture "$tmp/capturas" --stats
ultima() { ls "$tmp/capturas" | tail -n 1 | cut -d. -f1 | sed 's/^0*//;s/^$/0/'; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
titulo() { xdotool getwindowname "$ventana"; }
# The line a hotkey wrote on standard error, once it has.
linea() {
    for _ in $(seq 50); do grep -q "$1" "$tmp/salida" && break; sleep 0.1; done
    grep "$1" "$tmp/salida" | tail -n 1
}
sleep 1
tecla Right
sleep 0.3
xdotool key ctrl+F5
foto=$(linea "screenshot of refresh")
k=$(sed 's/.*screenshot of refresh \([0-9]*\): .*/\1/' <<< "$foto")
png=${foto##*: }
[[ "$png" == "$fotos/brol2-"*.png ]] || falla "the screenshot went to '$png', not into $fotos"
sleep 0.5
[[ "$(titulo)" == *"Screenshot saved: ${png##*/}"* ]] || falla "the title says '$(titulo)', not the screenshot's name"
# At 4:3, as the window shows it: each pixel of the capture a block of five by six.
"$py" -c '
import sys
from PIL import Image
foto = Image.open(sys.argv[1]).convert("RGB")
captura = Image.open(sys.argv[2]).convert("RGB")
if foto.size != (1600, 1200): sys.exit("the screenshot is %d x %d" % foto.size)
f, c = foto.load(), captura.load()
malos = sum(f[x, y] != c[x // 5, y // 6] for y in range(1200) for x in range(1600))
sys.exit(0 if malos == 0 else "%d pixels are not their block'"'"'s" % malos)' \
    "$png" "$tmp/capturas/$(printf %06d "$k").png" || falla "the screenshot is not capture $k at 4:3"

# Paused: no refresh, the CPU idle, a key that never arrives; a screenshot of the same frame.
xdotool key Pause
sleep 0.5
[[ "$(titulo)" == *"Paused"* ]] || falla "paused, the title says '$(titulo)'"
antes=$(ultima) cpu_antes=$(cpu)
tecla Left
sleep 2
despues=$(ultima) cpu_despues=$(cpu)
[ "$antes" = "$despues" ] || falla "paused, refreshes went on from $antes to $despues"
[ $((cpu_despues - cpu_antes)) -le 10 ] || falla "paused, $((cpu_despues - cpu_antes)) hundredths of CPU in 2 s"
xdotool key ctrl+F5
foto=$(linea "screenshot of refresh $despues:")
[ -n "$foto" ] || falla "paused, the screenshot was not of refresh $despues: $(tail -n 2 "$tmp/salida")"
xdotool key Pause
sleep 0.5
[ "$(ultima)" -gt "$despues" ] || falla "resumed, no refresh came"
[ -e "$tmp/capturas/$(printf %06d $((despues + 1))).png" ] || falla "resumed, refresh $((despues + 1)) is missing"
[[ "$(titulo)" == *"Paused"* ]] && falla "resumed, the title still says '$(titulo)'"

# A GIF recording, with the sprite moving in it, and a WAV recording.
xdotool key ctrl+shift+F5
[ -n "$(linea "GIF recording from")" ] || falla "no GIF recording began"
[[ "$(titulo)" == *"Recording GIF"* ]] || falla "recording, the title says '$(titulo)'"
tecla Down
sleep 0.3
xdotool key ctrl+shift+F5
gif=$(linea "GIF recording written")
gif=${gif##*: }
"$py" -c '
import sys
from PIL import Image
im = Image.open(sys.argv[1])
sys.exit(0 if im.n_frames >= 2 else "only %d frames" % im.n_frames)' "$gif" || falla "the GIF $gif does not open with its frames"
xdotool key ctrl+F6
sleep 0.3
xdotool key ctrl+F6
wav=$(linea "WAV recording written")
wav=${wav##*: }
[ "$(head -c 4 "$wav" 2>/dev/null)" = RIFF ] || falla "no WAV: '$wav'"
xdotool key ctrl+F8
[ -n "$(linea ": muted")" ] || falla "Ctrl+F8 said nothing"
[[ "$(titulo)" == *"Muted"* ]] || falla "muted, the title says '$(titulo)'"

# Fast forward, held for a second, runs far ahead of real time.
antes=$(ultima)
xdotool keydown alt keydown F12
sleep 1
xdotool keyup F12 keyup alt
sleep 0.3
[ $(($(ultima) - antes)) -gt 200 ] || falla "a second of fast forward made $(($(ultima) - antes)) refreshes"

xdotool windowfocus --sync "$ventana" key ctrl+q
espera_fin || falla "exit status $?"

# What reached the machine: the keys typed outside the pause, and no hotkey.
for t in f5 f6 f8 f12 pause left; do
    grep -q " $t " "$tmp/grabadas" && falla "$t reached the machine"
done
[ "$(grep -c " right down" "$tmp/grabadas")" -eq 1 ] || falla "Right was not written once"
grep -q " down down" "$tmp/grabadas" || falla "Down was not written"
"$bin/brol2" --headless --data "$datos" --keys "$tmp/grabadas" --capture "$tmp/repeticion" \
    > /dev/null 2>&1
estado=$?
[ "$estado" -eq 0 ] || falla "the replay's status is $estado"
diff -rq "$tmp/capturas" "$tmp/repeticion" > /dev/null ||
    falla "the replay's captures differ: $(diff -rq "$tmp/capturas" "$tmp/repeticion" | head -n 3)"

# The pictures' folder is a file: the screenshot fails, and says so in the player's language.
rm -rf "$tmp/fotos"
touch "$tmp/fotos"
titulo_dice() { [[ "$(titulo)" == *"$1"* ]]; }
for idioma in en es; do
    if [ $idioma = es ]; then
        LANGUAGE=es abre brol2 --data "$datos"
        esperada="no hay foto: " aviso="Error: mira la consola"
    else
        abre brol2 --data "$datos"
        esperada="no screenshot: " aviso="Error: see the console"
    fi
    sleep 0.5
    xdotool key ctrl+F5
    [ -n "$(linea "$esperada")" ] || falla "$idioma: the failed screenshot said '$(tail -n 1 "$tmp/salida")'"
    hasta titulo_dice "$aviso" || falla "$idioma: after a failed screenshot the title says '$(titulo)'"
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "$idioma: exit status $?"
done
termina_prueba
