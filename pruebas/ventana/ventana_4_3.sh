#!/usr/bin/env bash
# A known picture through the DAC, in a window of 3 x 320 x 240: the picture fills a 4:3
# rectangle, in the colours that the DAC was given.
source "$(dirname "$0")/comun.sh"

# Whether a screenshot has the window's size and red at its centre: drawn.
dibujada() {
    [ "$(convert "$1" -format '%w %h %[pixel:p{480,360}]' info:)" = "960 720 srgb(255,0,0)" ]
}
# Whether the picture stands 4:3 and centred in a window of 1280 x 720.
centrada() { [ "$(convert "$1" -trim -format '%w %h %X %Y' info:)" = "960 720 +160 +0" ]; }

abre muestra_colores --scale 3
foto_cuando "$tmp/a.png" dibujada
read -r ancho alto <<< "$(convert "$tmp/a.png" -format '%w %h' info:)"
[ "$ancho $alto" = "960 720" ] || falla "the window is $ancho x $alto, not 960 x 720"
# The picture fills it: green border at the corners, red inside.
for p in 0,0 959,0 0,719 959,719; do
    c=$(convert "$tmp/a.png" -format "%[pixel:p{$p}]" info:)
    [ "$c" = "srgb(0,255,0)" ] || falla "corner $p is $c"
done
centro=$(convert "$tmp/a.png" -format '%[pixel:p{480,360}]' info:)
borde=$(convert "$tmp/a.png" -format '%[pixel:p{10,10}]' info:)
dentro=$(convert "$tmp/a.png" -format '%[pixel:p{40,48}]' info:)
[ "$centro" = "srgb(255,0,0)" ] || falla "centre is $centro"
[ "$borde" = "srgb(0,255,0)" ] || falla "border is $borde"
[ "$dentro" = "srgb(255,0,0)" ] || falla "just inside the border is $dentro"
# 10 rows of 200 are 36 of 720 in a 4:3 picture; 10 columns of 320 are 30 of 960.
fila_verde=$(convert "$tmp/a.png" -format '%[pixel:p{480,34}]' info:)
fila_roja=$(convert "$tmp/a.png" -format '%[pixel:p{480,37}]' info:)
[ "$fila_verde $fila_roja" = "srgb(0,255,0) srgb(255,0,0)" ] || falla "the border is not 36 rows tall: $fila_verde $fila_roja"

# A wider window: the picture stays 4:3, centred between black bars.
xdotool windowmove "$ventana" 0 0 windowsize "$ventana" 1280 720
foto_cuando "$tmp/b.png" centrada
caja=$(convert "$tmp/b.png" -trim -format '%w %h %X %Y' info:)
[ "$caja" = "960 720 +160 +0" ] || falla "in a 1280 x 720 window the picture is at $caja"

tecla Return
espera_fin || falla "exit status $?"
termina_prueba
