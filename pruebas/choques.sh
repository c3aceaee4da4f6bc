#!/usr/bin/env bash
# Outputs never over inputs nor over each other: a table of runs whose outputs clash with a
# file of the data directory, the key script, the settings file, another output or the
# captures' folder, each refused with status 2 and a message naming both, nothing written;
# and runs whose outputs only lie near their inputs, which go ahead.
# Usage: choques.sh BIN DATOS
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
datos=$(cd "$2" && pwd)
prog=$bin/funde_texto

# A fresh folder for each row: a copy of the data, a key script, a settings file, the
# captures' folder, a folder and a link to it.
prepara() {
    rm -rf "$tmp/run" && mkdir -p "$tmp/run" && cd "$tmp/run" || exit 1
    cp -r "$datos" d
    printf '0 a down\n1 a up\n' > s.keys
    printf 'volume = 5\n' > c.conf
    mkdir cap sub
    ln -s sub enlace
    ln d/pres2.pcx duro.pcx
    touch cap/000007.png
}
estado_arbol() { find . -printf '%p %y %s %i %T@\n' | sort; }

# choque NAME FIRST SECOND ARGS...: refused with status 2, the message naming FIRST and SECOND.
choque() {
    local nombre=$1 uno=$2 otro=$3 salida estado antes
    shift 3
    prepara
    antes=$(estado_arbol)
    salida=$("$prog" --headless --frames 1 "$@" 2>&1 >/dev/null); estado=$?
    [ "$estado" -eq 2 ] || falla "$nombre: status $estado, not 2 ($salida)"
    [[ "$salida" == *"$uno"* && "$salida" == *"$otro"* ]] ||
        falla "$nombre: the message '$salida' does not name '$uno' and '$otro'"
    [ "$(estado_arbol)" = "$antes" ] || falla "$nombre: files were written: $(diff <(echo "$antes") <(estado_arbol))"
}

choque dato "--record d/brol1.pcx" "brol1.pcx, a file of the data directory" --data d --record d/brol1.pcx
choque dato_otro_nombre "--wav ./d/../d/pres1.pcx" "pres1.pcx, a file of the data" --data d --wav ./d/../d/pres1.pcx
choque dato_enlace_duro "--wav duro.pcx" "pres2.pcx, a file of the data" --data d --wav duro.pcx
choque dato_por_enlace "--record-keys enlace/../d/der.rub" "der.rub, a file of the data" --data d --record-keys enlace/../d/der.rub
choque guion "--record-keys s.keys" "the key script, --keys s.keys" --keys s.keys --record-keys s.keys
choque guion_otro_nombre "--record ./sub/../s.keys" "the key script" --keys s.keys --record ./sub/../s.keys
choque ajustes "--wav c.conf" "the settings file, c.conf" --config c.conf --wav c.conf
choque dos_nombres "--record and --wav" "a.gif and ./a.gif" --record a.gif --wav ./a.gif
choque dos_nombres_arriba "--record and --record-keys" "sub/../a.gif and a.gif" --record sub/../a.gif --record-keys a.gif
choque dos_nombres_sin_carpeta "--record and --wav" "nada/../a.gif and a.gif" --record nada/../a.gif --wav a.gif
choque dos_nombres_enlace "--record and --wav" "sub/a.gif and enlace/a.gif" --record sub/a.gif --wav enlace/a.gif
choque en_capturas "--record cap/000299.png" "--capture cap" --capture cap --record cap/000299.png
choque en_capturas_otro "--wav enlace/../cap/s.wav" "--capture cap" --capture cap --wav enlace/../cap/s.wav
choque capturas_con_datos "--record-keys d/000001.png" "--capture d" --data d --capture d \
    --record-keys d/000001.png
choque capturas_sobre_captura_dato "--capture cap" "000007.png, a file of the data directory" --data cap --capture cap

# Outputs beside their inputs, not over them: the run goes ahead.
prepara
"$prog" --headless --frames 2 --data d --keys s.keys --config c.conf --capture cap --record a.gif \
    --wav d/nuevo.wav --record-keys sub/r.keys > /dev/null 2>&1
estado=$?
[ "$estado" -eq 124 ] || falla "outputs beside the inputs: status $estado, not 124"
for f in a.gif d/nuevo.wav sub/r.keys cap/000000.png; do [ -s "$f" ] || falla "outputs beside the inputs: no $f"; done
cmp -s s.keys <(printf '0 a down\n1 a up\n') || falla "the key script changed"

termina "clash checks"
