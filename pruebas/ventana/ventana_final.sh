#!/usr/bin/env bash
# How a window ends and opens. A fatal stop (brol2 without its pictures) keeps the window with
# its message and "Press a key to close" in the title until a key or a click, with the
# program's status, in Spanish with LANGUAGE=es; --no-end-screen closes at once, and so does an
# end that leaves no message.
# A scale larger than the desktop is reduced to the largest that fits, the window centred;
# fullscreen without a window manager is refused in one line, and under one (evilwm, on an X
# server of this test's own) it fills the screen and Alt+Enter brings the window back.
source "$(dirname "$0")/comun.sh"
bin=$(cd "$bin" && pwd)
datos=$(cd "$bin/../datos" && pwd)
mkdir "$tmp/vacia"
cd "$tmp/vacia"

titulo() { xdotool getwindowname "$ventana"; }
es_titulo() { [ "$(titulo)" = "$1" ]; }
tamano() { xdotool getwindowgeometry "$ventana" | sed -n 's/.*Geometry: //p'; }
es_tamano() { [ "$(tamano)" = "$1" ]; }
# Whether the program has ended within a number of tenths of a second.
acaba_en() {
    for _ in $(seq "$1"); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}

for fin in tecla clic; do
    abre brol2 --data .
    hasta es_titulo "brol2 - Press a key to close" || falla "$fin: the title is '$(titulo)'"
    sleep 1
    kill -0 "$pid" 2>/dev/null || falla "$fin: the window closed with the message"
    foto "$tmp/mensaje.png"
    claro=$(convert "$tmp/mensaje.png" -crop 480x40+0+0 -format '%[fx:int(1000*mean)]' info:)
    [ "$claro" -gt 10 ] || falla "$fin: no message on the screen (brightness $claro)"
    if [ $fin = tecla ]; then tecla space; else xdotool click --window "$ventana" 1; fi
    acaba_en 30 || falla "$fin: the window stayed"
    espera_fin
    estado=$?
    [ "$estado" -eq 1 ] || falla "$fin: status $estado, not the program's 1"
    grep -q "No se puede abrir el fichero brol2.rub" "$tmp/salida" || falla "$fin: no message printed"
done

# In Spanish, the title in the catalogue's words, and the host's hint in Spanish too.
en_castellano() { TEXTDOMAINDIR=$bin/../locale LANGUAGE=es gettext -d brol -- "$1"; }
cierre=$(en_castellano 'Press a key to close')
[ "$cierre" != 'Press a key to close' ] || falla "the catalogue has no Spanish for the title"
LANGUAGE=es abre brol2 --data .
hasta es_titulo "brol2 - $cierre" || falla "in Spanish the title is '$(titulo)'"
tecla space
espera_fin
grep -qF -- "$(en_castellano ' is not in ')" "$tmp/salida" ||
    falla "in Spanish the host's hint is: $(grep -v 'No se puede' "$tmp/salida")"

# The host's hint under the message, drawn by the window over the last picture: the window's
# picture is the last capture scaled, but for a band at its bottom; the capture has no hint.
abre brol2 --data . --capture "$tmp/capturas" --integer-scaling --scale 3
hasta es_titulo "brol2 - Press a key to close" || falla "hint: the title is '$(titulo)'"
sleep 0.5
foto "$tmp/final.png"
tecla space
espera_fin
ultima=$(ls "$tmp/capturas" | tail -n 1)
read -r ancho alto <<< "$(identify -format '%w %h' "$tmp/capturas/$ultima")"
read -r w h <<< "$(identify -format '%w %h' "$tmp/final.png")"
k=$((w / ancho < h / alto ? w / ancho : h / alto))
x=$(((w - k * ancho) / 2)) y=$(((h - k * alto) / 2))
convert "$tmp/capturas/$ultima" -filter point -resize "$((k * 100))%" "$tmp/debajo.png"
convert "$tmp/final.png" -crop "$((k * ancho))x$((k * alto))+$x+$y" +repage "$tmp/encima.png"
# differ ROWS FROM: how many pixels differ in ROWS rows of the picture from row FROM.
differ() {
    local region="$((k * ancho))x$(($1 * k))+0+$(($2 * k))" f
    for f in encima debajo; do convert "$tmp/$f.png" -crop "$region" +repage "$tmp/$f.trozo.png"; done
    compare -metric AE "$tmp/encima.trozo.png" "$tmp/debajo.trozo.png" null: 2>&1
}
[ "$(differ $((alto - 64)) 0)" = 0 ] || falla "hint: the picture above the hint changed: $(differ $((alto - 64)) 0) pixels"
[ "$(differ 48 $((alto - 48)))" != 0 ] || falla "hint: no hint at the bottom of the end screen"
grep -q "brol2: brol2.rub is not in" "$tmp/salida" || falla "hint: $(cat "$tmp/salida")"

timeout 10 "$bin/brol2" --data . --no-end-screen > /dev/null 2>&1
estado=$?
[ "$estado" -eq 1 ] || falla "--no-end-screen: status $estado, not 1 at once"

# brol2's own end clears the text screen: no message to keep.
abre brol2 --data "$datos"
sleep 0.5
xdotool windowfocus --sync "$ventana" key ctrl+q
acaba_en 30 || falla "Ctrl+Q: the window stayed"
espera_fin || falla "Ctrl+Q: status $?"

# Too large a scale: the largest that fits, centred on the display.
read -r ancho alto <<< "$(xdotool getdisplaygeometry)"
escala=$((ancho / 320 < alto / 240 ? ancho / 320 : alto / 240))
abre brol2 --data "$datos" --scale 16
sleep 0.5
geometria=$(xdotool getwindowgeometry "$ventana")
read -r x y <<< "$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<< "$geometria")"
read -r w h <<< "$(sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' <<< "$geometria")"
[ "$w" -eq $((320 * escala)) ] && [ "$h" -eq $((240 * escala)) ] ||
    falla "--scale 16 on $ancho x $alto gave $w x $h, not scale $escala"
[ $((2 * x + w - ancho)) -ge -2 ] && [ $((2 * x + w - ancho)) -le 2 ] &&
    [ $((2 * y + h - alto)) -ge -2 ] && [ $((2 * y + h - alto)) -le 2 ] ||
    falla "a $w x $h window at $x,$y is not centred on $ancho x $alto"
grep -q "scale 16 does not fit the desktop's $ancho x $alto: scale $escala" "$tmp/salida" ||
    falla "--scale 16 said '$(cat "$tmp/salida")'"
xdotool windowfocus --sync "$ventana" key ctrl+q
espera_fin

# No window manager here: fullscreen is refused in one line, at the start and on Alt+Enter.
abre brol2 --data "$datos" --fullscreen
sleep 0.5
xdotool windowfocus --sync "$ventana" key alt+Return
sleep 0.3
xdotool windowfocus --sync "$ventana" key ctrl+q
espera_fin
n=$(grep -c "fullscreen needs a window manager, and none runs on this display" "$tmp/salida")
[ "$n" -eq 2 ] || falla "without a window manager, $n lines said so, not 2: $(cat "$tmp/salida")"

# Under a window manager, on an X server of this test's own.
pantalla_con_gestor 1024x768
abre brol2 --data "$datos" --fullscreen --scale 2
hasta es_tamano 1024x768 || falla "--fullscreen under a window manager: $(tamano)"
xdotool windowfocus --sync "$ventana" key alt+Return
hasta es_tamano 640x480 || falla "Alt+Enter did not bring the window back: $(tamano)"
xdotool windowfocus --sync "$ventana" key ctrl+q
espera_fin || falla "under a window manager: status $?"
grep -q "window manager" "$tmp/salida" && falla "under a window manager: $(cat "$tmp/salida")"
termina_prueba
