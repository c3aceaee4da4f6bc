#!/usr/bin/env bash
# brol2 in a real window: the garden with the sprite over it, an arrow key moves the sprite,
# Ctrl+Q ends the program.
source "$(dirname "$0")/comun.sh"
datos=$bin/../datos

"$bin/brolconv" pcx2png "$datos/brol2.pcx" "$tmp/brol2.png"
convert "$tmp/brol2.png" -filter point -resize '960x720!' "$tmp/esperado.png"
abre brol2 --scale 3 --data "$datos"
sleep 1.5
foto "$tmp/a.png"
# Away from the sprite (at 100, 100 of 320 x 200), the window shows the picture.
distintos() {
    compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
convert "$tmp/a.png" -crop 960x330+0+0 +repage "$tmp/a_arriba.png"
convert "$tmp/esperado.png" -crop 960x330+0+0 +repage "$tmp/e_arriba.png"
d=$(distintos "$tmp/a_arriba.png" "$tmp/e_arriba.png")
[ "$d" -lt 20000 ] || falla "the top of the window differs from brol2.pcx in $d pixels"
# Where the sprite stands, the window differs from the bare picture.
convert "$tmp/a.png" -crop 60x60+310+370 +repage "$tmp/a_sprite.png"
convert "$tmp/esperado.png" -crop 60x60+310+370 +repage "$tmp/e_sprite.png"
d=$(distintos "$tmp/a_sprite.png" "$tmp/e_sprite.png")
[ "$d" -gt 500 ] || falla "no sprite at (100, 100): only $d pixels differ there"

tecla Right
sleep 0.5
foto "$tmp/b.png"
d=$(distintos "$tmp/a.png" "$tmp/b.png")
[ "$d" -gt 50 ] || falla "Right changed only $d pixels"
xdotool windowfocus --sync "$ventana" key ctrl+q
espera_fin || falla "exit status $?"
termina_prueba
