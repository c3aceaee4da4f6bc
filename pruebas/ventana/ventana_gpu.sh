#!/usr/bin/env bash
# The window on the GPU (Mesa's OpenGL on the CPU under Xvfb, so forced with --renderer gpu):
# at every source pixel's centre it shows what the CPU path shows, at --scale 3 and in
# fullscreen at 1920 x 1080; the CRT look on either path darkens the odd lines of the 400 by
# its ratio and keeps the average colour; a GPU that cannot be had falls back to the CPU, and
# the line that says where the window draws says why. The host's layers, F1's list and the
# end screen's hint, are drawn over the picture the same on both paths; a window resized keeps
# its picture 4:3.
source "$(dirname "$0")/comun.sh"
py=/usr/bin/python3  # Debian's, with PIL
datos=$(cd "$bin/../datos" && pwd)

# Whether a screenshot shows a picture, not a window still black.
dibujada() { [ "$(convert "$1" -format '%[fx:mean>0.05]' info:)" = 1 ]; }

# captura NAME OPTIONS...: brol2's still picture in a window, once drawn, in $tmp/NAME.png,
# and what the run said on standard error in $tmp/NAME.txt.
captura() {
    local nombre=$1; shift
    abre brol2 --data "$datos" "$@"
    sleep 1
    foto_cuando "$tmp/$nombre.png" dibujada || falla "$nombre: nothing drawn"
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "$nombre: exit status $?"
    cp "$tmp/salida" "$tmp/$nombre.txt"
}

# dice NAME TEXT: the run's line of where the window draws is TEXT and more.
dice() {
    local linea
    linea=$(grep ': drawing on the ' "$tmp/$1.txt")
    [[ "$linea" == "brol2: drawing on the $2"* ]] || falla "$1: the line is '$linea'"
    [ "$(grep -c ': drawing on the ' "$tmp/$1.txt")" -eq 1 ] || falla "$1: $(cat "$tmp/$1.txt")"
}

# iguales A B: the two screenshots' pixels at every centre of the 320 x 200 picture's pixels,
# in its 4:3 box, are the same.
iguales() {
    "$py" - "$@" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(f).convert("RGB") for f in sys.argv[1:3])
if a.size != b.size: sys.exit("sizes %s and %s" % (a.size, b.size))
w, h = a.size
bw, bh = w, w * 3 // 4
if bh > h: bw, bh = h * 4 // 3, h
bx, by = (w - bw) // 2, (h - bh) // 2
pa, pb = a.load(), b.load()
malos = [(x, y) for j in range(200) for i in range(320)
         for x, y in [(bx + int((i + 0.5) * bw / 320), by + int((j + 0.5) * bh / 200))]
         if pa[x, y] != pb[x, y]]
if malos:
    x, y = malos[0]
    sys.exit("%d centres differ, the first at %d,%d: %s against %s" % (len(malos), x, y, pa[x, y], pb[x, y]))
PY
}

# cerca A B [LEVELS]: the two screenshots within two levels (or LEVELS) everywhere (where the
# scaler mixes two pixels, the GPU's filter rounds its own way).
cerca() {
    "$py" - "$@" <<'PY'
import sys
from PIL import Image, ImageChops
a, b = (Image.open(f).convert("RGB") for f in sys.argv[1:3])
if a.size != b.size: sys.exit("sizes %s and %s" % (a.size, b.size))
peor = max(hi for lo, hi in ImageChops.difference(a, b).getextrema())
if peor > int((sys.argv[3:] or [2])[0]): sys.exit("they differ by %d levels" % peor)
PY
}

# crt SHARP CRT: the box's odd lines of 400 against the even ones, where a component of the
# sharp picture is from 64 to 180 (the look neither clips nor blooms there), by the ratio
# within 0.01; each component's average within 1 % of the sharp one's.
crt() {
    "$py" - "$@" <<'PY'
import sys
from PIL import Image
n, c = (Image.open(f).convert("RGB") for f in sys.argv[1:3])
w, h = n.size
bw, bh = w, w * 3 // 4
if bh > h: bw, bh = h * 4 // 3, h
bx, by = (w - bw) // 2, (h - bh) // 2
pn, pc = n.load(), c.load()
fila = {}
for y in range(bh):
    desde, hasta = y * 400 // bh, ((y + 1) * 400 - 1) // bh
    if desde == hasta: fila[desde] = y
oscura = clara = 0.0
pares = 0
for l in range(1, 400, 2):
    if l not in fila or l - 1 not in fila: continue
    yo, yc = by + fila[l], by + fila[l - 1]
    for x in range(bx, bx + bw):
        for k in range(3):
            no, nc = pn[x, yo][k], pn[x, yc][k]
            if min(no, nc) < 64 or max(no, nc) > 180: continue
            oscura += pc[x, yo][k] / no
            clara += pc[x, yc][k] / nc
            pares += 1
if pares < 1000: sys.exit("only %d pixels to measure" % pares)
razon = oscura / clara
medias = []
for k in range(3):
    a = sum(pn[x, y][k] for y in range(by, by + bh) for x in range(bx, bx + bw))
    d = sum(pc[x, y][k] for y in range(by, by + bh) for x in range(bx, bx + bw))
    medias.append(d / a - 1)
print("lines %.4f over %d, averages %s" % (razon, pares, ["%.4f" % m for m in medias]))
if abs(razon - 0.7) > 0.01 or max(abs(m) for m in medias) > 0.01: sys.exit(1)
PY
}

captura cpu --scale 3 --renderer cpu
dice cpu "CPU: --renderer cpu"
captura gpu --scale 3 --renderer gpu
dice gpu "GPU ("
iguales "$tmp/cpu.png" "$tmp/gpu.png" || falla "at scale 3 the GPU's picture differs from the CPU's"

# Mesa's OpenGL draws on the CPU: auto takes the CPU, and says so.
captura auto --scale 3
dice auto "CPU: OpenGL renders on the CPU here (llvmpipe"
# No OpenGL library to be had, or one whose driver is missing (the X server then refuses its
# context): the CPU, and why.
for caso in "sin_gl SDL_OPENGL_LIBRARY=/nonexistent/libGL.so CPU: no OpenGL window: " \
            "sin_driver LIBGL_DRIVERS_PATH=/nonexistent CPU: OpenGL here: the X server refused"; do
    read -r nombre entorno linea <<< "$caso"
    export "${entorno?}"
    captura "$nombre" --scale 3 --renderer gpu
    unset "${entorno%%=*}"
    dice "$nombre" "$linea"
    iguales "$tmp/cpu.png" "$tmp/$nombre.png" || falla "$nombre: the picture differs from the CPU's"
done

# F1's list over the picture, and the end screen's message and hint (brol2 without its data
# stops with a message on the text screen).
lista() { [ "$(convert "$1" -format '%[pixel:p{4,715}]' info:)" = "srgb(0,48,0)" ]; }
final() { xdotool getwindowname "$ventana" | grep -q "Press a key to close" && sleep 0.5 && foto "$1"; }
mkdir "$tmp/vacia"
for r in cpu gpu; do
    abre brol2 --data "$datos" --scale 3 --renderer $r
    sleep 1
    tecla F1
    foto_cuando "$tmp/lista_$r.png" lista || falla "$r: no list"
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "the list on the $r: exit status $?"
    abre brol2 --data "$tmp/vacia" --scale 3 --renderer $r
    sleep 1
    foto_cuando "$tmp/final_$r.png" final || falla "$r: no end screen"
    tecla space
    espera_fin
done
cerca "$tmp/lista_cpu.png" "$tmp/lista_gpu.png" || falla "F1's list: $(cerca "$tmp/lista_cpu.png" "$tmp/lista_gpu.png" 2>&1)"
cerca "$tmp/final_cpu.png" "$tmp/final_gpu.png" || falla "the end screen: $(cerca "$tmp/final_cpu.png" "$tmp/final_gpu.png" 2>&1)"

# The CRT look, and Ctrl+F5's screenshot of it as the window shows it (within three levels on
# the GPU: the look scales the filter's rounding up to half as much again).
hay_foto() { compgen -G "$XDG_PICTURES_DIR/brol/brol2-*.png" > /dev/null; }
for r in cpu gpu; do
    abre brol2 --data "$datos" --scale 3 --renderer $r --look crt
    sleep 1
    foto_cuando "$tmp/crt_$r.png" dibujada || falla "crt on the $r: nothing drawn"
    xdotool windowfocus --sync "$ventana" key ctrl+F5
    hasta hay_foto || falla "crt on the $r: no screenshot"
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "crt on the $r: exit status $?"
    crt "$tmp/$r.png" "$tmp/crt_$r.png" || falla "the CRT look on the $r: $(crt "$tmp/$r.png" "$tmp/crt_$r.png" 2>&1)"
    foto_crt=$(ls "$XDG_PICTURES_DIR"/brol/brol2-*.png | head -n 1)
    cerca "$tmp/crt_$r.png" "$foto_crt" 3 || falla "the CRT screenshot on the $r: $(cerca "$tmp/crt_$r.png" "$foto_crt" 3 2>&1)"
    rm -f "$XDG_PICTURES_DIR"/brol/brol2-*.png
done

# Resized wider, the window on the GPU keeps the picture 4:3, centred between black bars.
centrada() { [ "$(convert "$1" -trim -format '%w %h %X %Y' info:)" = "960 720 +160 +0" ]; }
abre muestra_colores --scale 3 --renderer gpu
sleep 1
xdotool windowmove "$ventana" 0 0 windowsize "$ventana" 1280 720
foto_cuando "$tmp/ancha.png" centrada || falla "resized on the GPU, the picture is at $(convert "$tmp/ancha.png" -trim -format '%w %h %X %Y' info:)"
tecla Return
espera_fin || falla "resized on the GPU: exit status $?"

# Fullscreen at 1920 x 1080, under a window manager, on an X server of this test's own.
pantalla_con_gestor 1920x1080
es_completa() { [ "$(convert "$1" -format '%w %h' info:)" = "1920 1080" ] && dibujada "$1"; }
for r in cpu gpu; do
    abre brol2 --data "$datos" --fullscreen --renderer $r
    sleep 1
    foto_cuando "$tmp/completa_$r.png" es_completa || falla "$r: no fullscreen picture"
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "fullscreen on the $r: exit status $?"
done
iguales "$tmp/completa_cpu.png" "$tmp/completa_gpu.png" || falla "in fullscreen the GPU's picture differs from the CPU's"
termina_prueba
