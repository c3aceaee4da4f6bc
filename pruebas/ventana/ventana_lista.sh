#!/usr/bin/env bash
# The host's layer on brol2 (a still picture), by each key that shows it: F1's list of hotkeys
# and F11's figures of the last second. Shown, the window's picture differs only in one box of
# the layer's two colours; the key again, running or paused, gives back the picture as it was.
# The layer is the host's: the captures of the run are those of its replay headless, which never
# saw those keys. The same on the CPU and on the GPU (Mesa's, forced).
source "$(dirname "$0")/comun.sh"
py=/usr/bin/python3  # Debian's, with PIL
datos=$(cd "$bin/../datos" && pwd)

# compara A lista|iguales B: where B differs from A, nowhere (iguales), or a box wholly of the
# layer's background (0, 48, 0) and letters (white), half the window wide at least (lista).
compara() {
    "$py" -c '
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[3]).convert("RGB")
caja = ImageChops.difference(a, b).getbbox()
if sys.argv[2] == "iguales":
    sys.exit(0 if caja is None else "they differ in %s" % (caja,))
if caja is None: sys.exit("no layer is shown")
x0, y0, x1, y1 = caja
if x1 - x0 < a.size[0] // 2: sys.exit("the box %s is narrow" % (caja,))
p = b.load()
otros = sum(p[x, y] not in ((0, 48, 0), (255, 255, 255)) for y in range(y0, y1) for x in range(x0, x1))
sys.exit(0 if otros == 0 else "%d pixels of the box %s are not the layer'"'"'s" % (otros, caja))' "$@"
}
teclas_capa=(F1 F11)
# muestra_y_oculta WHAT NAME: key $t shows the layer over $tmp/sin.png and again hides it.
muestra_y_oculta() {
    tecla "$t"
    foto_cuando "$tmp/$2.png" compara "$tmp/sin.png" lista || falla "$1, $t: $(compara "$tmp/sin.png" lista "$tmp/$2.png" 2>&1)"
    tecla "$t"
    foto_cuando "$tmp/$2_otra.png" compara "$tmp/sin.png" iguales || falla "$1, $t again: $(compara "$tmp/sin.png" iguales "$tmp/$2_otra.png" 2>&1)"
}
for r in cpu gpu; do
    abre brol2 --data "$datos" --renderer $r --record-keys "$tmp/grabadas_$r" --capture "$tmp/capturas_$r"
    sleep 1
    foto "$tmp/sin.png"
    for t in "${teclas_capa[@]}"; do
        muestra_y_oculta "$r" con

        # Paused, the same: the window draws it though no refresh comes.
        xdotool key Pause
        sleep 0.5
        muestra_y_oculta "$r, paused" pausa
        xdotool key Pause
        sleep 0.3
    done
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "$r: exit status $?"

    for t in "${teclas_capa[@]}"; do
        grep -qi " $t " "$tmp/grabadas_$r" && falla "$r: $t reached the machine"
    done
    "$bin/brol2" --headless --data "$datos" --keys "$tmp/grabadas_$r" --capture "$tmp/repeticion_$r" \
        > /dev/null 2>&1 || falla "$r: the replay's status is $?"
    diff -rq "$tmp/capturas_$r" "$tmp/repeticion_$r" > /dev/null ||
        falla "$r: the captures differ from a run without F1: $(diff -rq "$tmp/capturas_$r" "$tmp/repeticion_$r" | head -n 3)"
done
termina_prueba
