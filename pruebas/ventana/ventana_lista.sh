#!/usr/bin/env bash
# F1's list of hotkeys on brol2 (a still picture): shown, the window's picture differs only in
# one box of the list's two colours; F1 again, running or paused, gives back the picture as it
# was. The list is the host's: the captures of the run are those of its replay headless, which
# never saw F1.
source "$(dirname "$0")/comun.sh"
py=/usr/bin/python3  # Debian's, with PIL
datos=$(cd "$bin/../datos" && pwd)

abre brol2 --data "$datos" --record-keys "$tmp/grabadas" --capture "$tmp/capturas"
sleep 1
foto "$tmp/sin.png"
# compara A lista|iguales B: where B differs from A, nowhere (iguales), or a box wholly of the
# list's background (0, 48, 0) and letters (white), half the window wide at least (lista).
compara() {
    "$py" -c '
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[3]).convert("RGB")
caja = ImageChops.difference(a, b).getbbox()
if sys.argv[2] == "iguales":
    sys.exit(0 if caja is None else "they differ in %s" % (caja,))
if caja is None: sys.exit("no list is shown")
x0, y0, x1, y1 = caja
if x1 - x0 < a.size[0] // 2: sys.exit("the box %s is narrow" % (caja,))
p = b.load()
otros = sum(p[x, y] not in ((0, 48, 0), (255, 255, 255)) for y in range(y0, y1) for x in range(x0, x1))
sys.exit(0 if otros == 0 else "%d pixels of the box %s are not the list'"'"'s" % (otros, caja))' "$@"
}
tecla F1
foto_cuando "$tmp/con.png" compara "$tmp/sin.png" lista || falla "F1: $(compara "$tmp/sin.png" lista "$tmp/con.png" 2>&1)"
tecla F1
foto_cuando "$tmp/otra.png" compara "$tmp/sin.png" iguales || falla "F1 again: $(compara "$tmp/sin.png" iguales "$tmp/otra.png" 2>&1)"

# Paused, the same: the window draws it though no refresh comes.
xdotool key Pause
sleep 0.5
tecla F1
foto_cuando "$tmp/pausa.png" compara "$tmp/sin.png" lista || falla "paused, F1: $(compara "$tmp/sin.png" lista "$tmp/pausa.png" 2>&1)"
tecla F1
foto_cuando "$tmp/pausa2.png" compara "$tmp/sin.png" iguales || falla "paused, F1 again: $(compara "$tmp/sin.png" iguales "$tmp/pausa2.png" 2>&1)"
xdotool key Pause
sleep 0.3
xdotool windowfocus --sync "$ventana" key ctrl+q
espera_fin || falla "exit status $?"

grep -qi " f1 " "$tmp/grabadas" && falla "F1 reached the machine"
"$bin/brol2" --headless --data "$datos" --keys "$tmp/grabadas" --capture "$tmp/repeticion" \
    > /dev/null 2>&1 || falla "the replay's status is $?"
diff -rq "$tmp/capturas" "$tmp/repeticion" > /dev/null ||
    falla "the captures differ from a run without F1: $(diff -rq "$tmp/capturas" "$tmp/repeticion" | head -n 3)"
termina_prueba
