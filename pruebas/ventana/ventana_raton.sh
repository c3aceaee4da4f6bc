#!/usr/bin/env bash
# The window's mouse reaches the mouse driver: a click at the middle of the picture is at
# (320, 100) in the driver's units, a quarter across and down at (160, 50).
source "$(dirname "$0")/comun.sh"

for caso in "480 360 320 100" "240 180 160 50"; do
    read -r wx wy rx ry <<< "$caso"
    abre prueba_raton --scale 3
    sleep 0.5
    xdotool mousemove --window "$ventana" "$wx" "$wy"
    sleep 0.3
    xdotool click --window "$ventana" 1
    espera_fin || falla "exit status $?"
    read -r x y < <(tail -n 1 "$tmp/salida")
    [ "$((x - rx))" -ge -2 ] && [ "$((x - rx))" -le 2 ] && [ "$((y - ry))" -ge -1 ] && [ "$((y - ry))" -le 1 ] ||
        falla "a click at $wx,$wy of the window gave $x,$y, not about $rx,$ry"
done
termina_prueba
