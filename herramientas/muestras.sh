#!/usr/bin/env bash
# Makes the README's pictures with the project's own programs: a contact sheet of the art
# (brolconv, arranged by ImageMagick's montage) and a recording of the level (brol1 --record).
set -eu
cd "$(dirname "$0")/.."
source herramientas/comun.sh
instala_dependencias "${paquetes_programas[@]}" imagemagick
compila_programas
bin=build/bin
datos=build/datos
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for pcx in pres1 pres2 brol1 1de1 2de1 3de1 4de1 brol2; do
    "$bin/brolconv" pcx2png "$datos/$pcx.pcx" "$tmp/$pcx.png"
done
for rub in frente izqu der frented izqud derd; do
    "$bin/brolconv" rub2png "$datos/$rub.rub" "$datos/brol1.pcx" "$tmp/$rub.png"
done
"$bin/brolconv" rub2png "$datos/brol2.rub" "$datos/brol2.pcx" "$tmp/brol2_rub.png"

cd "$tmp"
montage -label '%t' -background '#202020' -fill white -pointsize 11 \
    pres1.png pres2.png brol1.png 1de1.png 2de1.png 3de1.png 4de1.png brol2.png \
    -tile 4x2 -geometry 320x200+4+4 fondos.png
montage -label '%t' -background '#202020' -fill white -pointsize 11 \
    frente.png izqu.png der.png frented.png izqud.png derd.png brol2_rub.png \
    -filter point -resize 300% -tile 7x1 -geometry +8+4 sprites.png
cd - > /dev/null
montage -background '#202020' "$tmp/fondos.png" "$tmp/sprites.png" -tile 1x2 -geometry +0+0 \
    muestras/arte.png

"$bin/brol1" --headless --data "$datos" --keys muestras/partida.teclas \
    --record muestras/partida.gif --capture-range 1575:1800 --frames 1801 > /dev/null || [ $? -eq 124 ]
ls -l muestras/arte.png muestras/partida.gif
