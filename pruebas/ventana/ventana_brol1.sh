#!/usr/bin/env bash
# brol1 in a real window, played with keys sent to it: Enter at once (it waits for the title
# screen), then the level, where Right moves the ship; Esc ends the game with status 0. The
# game is recorded with --record-keys and --record: replayed headless, the same GIF.
source "$(dirname "$0")/comun.sh"
datos=$bin/../datos

abre brol1 --scale 2 --data "$datos" --stats --record-keys "$tmp/grabadas" --record "$tmp/ventana.gif"
tecla Return
# The introduction takes about 22 seconds, more on a loaded host: look until the valley shows,
# its grass and trees making green the strongest colour of the screen.
verde() {
    read -r r g b <<< "$(convert "$1" -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)"
    [ "$g" -gt "$((r + 20))" ] && [ "$g" -gt "$((b + 20))" ]
}
nivel=no
for _ in $(seq 90); do
    sleep 1
    foto "$tmp/a.png"
    if verde "$tmp/a.png"; then nivel=si; break; fi
done
[ $nivel = si ] || falla "no level on the screen after 90 seconds"
xdotool windowfocus --sync "$ventana" keydown Right
sleep 1
xdotool keyup Right
foto "$tmp/b.png"
tecla Escape
espera_fin || falla "exit status $?"
grep -q ": refreshes [0-9]*, frames presented" "$tmp/salida" || falla "no statistics at the end"
"$bin/brol1" --headless --data "$datos" --keys "$tmp/grabadas" --record "$tmp/repeticion.gif" \
    > /dev/null 2>&1 || falla "the replay's status is $?"
cmp -s "$tmp/ventana.gif" "$tmp/repeticion.gif" || falla "the replay recorded another GIF"
termina_prueba
