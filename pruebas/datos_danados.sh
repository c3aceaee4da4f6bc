#!/usr/bin/env bash
# A data file that is not what its name says: the program reads it as the PC did, so its
# standard output is byte for byte that of a run with sound data, and the host adds one line
# on standard error that names the file and its fault, once however often it is opened.
# Usage: datos_danados.sh BIN DATA
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
datos=$(cd "$2" && pwd)

printf '2 enter down\n4 enter up\n' > "$tmp/intro.teclas"
corre() { "$bin/brol1" --headless --keys "$tmp/intro.teclas" --frames 3000 "$@"; }
corre --data "$datos" > "$tmp/sana" 2> "$tmp/error"
[ ! -s "$tmp/error" ] || falla "sound data: standard error has '$(cat "$tmp/error")'"

# NAME|FAULT|COMMAND that writes the damaged pres2.pcx on standard output
casos=(
    "JPEG|is a JPEG picture, not a PCX|printf '\377\330\377\340\000\020JFIF\000'; head -c 4000 /dev/zero"
    "truncated|ends after 10240 of its 64000 pixels (the rest shows in colour 255)|pixeles_cortados"
)
# The first 32 rows of the real picture: its header, then each row's runs up to 10240 pixels.
pixeles_cortados() {
    python3 - "$datos/pres2.pcx" << 'PY'
import sys
b = open(sys.argv[1], 'rb').read()
i, hechos = 128, 0
while hechos < 10240:
    c = b[i]; i += 1
    if c > 192: hechos += c & 0x3F; i += 1
    else: hechos += 1
if hechos != 10240: sys.exit("the picture's runs do not end at row 32")
sys.stdout.buffer.write(b[:i])
PY
}
for caso in "${casos[@]}"; do
    IFS='|' read -r nombre falta orden <<< "$caso"
    rm -rf "$tmp/d" && mkdir "$tmp/d"
    for f in "$datos"/*; do ln -s "$f" "$tmp/d/"; done
    rm "$tmp/d/pres2.pcx"
    eval "$orden" > "$tmp/d/pres2.pcx" || { falla "$nombre: no fixture"; continue; }
    corre --data "$tmp/d" > "$tmp/salida" 2> "$tmp/error"
    estado=$?
    [ "$estado" -eq 124 ] || falla "$nombre: status $estado, not 124"
    cmp -s "$tmp/salida" "$tmp/sana" || falla "$nombre: the program's output changed"
    linea="brol1: pres2.pcx $falta"
    [ "$(cat "$tmp/error")" = "$linea" ] ||
        falla "$nombre: standard error has '$(cat "$tmp/error")', not '$linea'"
done

termina "damaged data checks"
