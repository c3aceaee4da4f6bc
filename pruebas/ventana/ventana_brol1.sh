#!/usr/bin/env bash
# brol1 in a real window, played with keys sent to it: Enter at once (it waits for the title
# screen), then the level, where Right moves the ship; Esc ends the game with status 0.
source "$(dirname "$0")/comun.sh"
datos=$bin/../datos

abre brol1 --scale 2 --data "$datos" --stats
tecla Return
# The introduction takes about 22 seconds; the level starts about 23 seconds in.
sleep 25
foto "$tmp/a.png"
# The valley: grass and trees make green the strongest colour of the screen.
read -r r g b <<< "$(convert "$tmp/a.png" -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)"
[ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || falla "no level on the screen: mean colour $r,$g,$b"
xdotool windowfocus --sync "$ventana" keydown Right
sleep 1
xdotool keyup Right
foto "$tmp/b.png"
tecla Escape
espera_fin || falla "exit status $?"
grep -q "refreshes" "$tmp/salida" || falla "no statistics at the end"
termina_prueba
