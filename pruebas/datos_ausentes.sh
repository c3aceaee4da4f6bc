#!/usr/bin/env bash
# Where a program looks for its files, and what it says when one is missing: --data, then
# BROL_DATOS, then the data that came with it (the build's datos/ beside bin/, an install's
# share/brol/datos/), then the current directory. A program that stops for want of a file
# prints on standard output what it always printed, byte for byte (what a run with all its
# data prints up to there, then the library's message), and the host adds one line on
# standard error that names the file, the directory it was looked for in, why that one, and
# --data; on a terminal that line starts a line of its own.
# Usage: datos_ausentes.sh BIN DATA
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
datos=$(cd "$2" && pwd)

printf '2 enter down\n4 enter up\n' > "$tmp/intro.teclas"
# A folder with none of the data; programs with no data beside them; an installed tree and a
# build tree, each with all the data but one file.
mkdir -p "$tmp/vacio" "$tmp/solo/bin" "$tmp/arbol/bin" "$tmp/arbol/share/brol/datos" \
    "$tmp/compilado/bin" "$tmp/compilado/datos"
for d in solo arbol compilado; do cp "$bin/brol1" "$bin/brol2" "$tmp/$d/bin/"; done
for f in "$datos"/*; do
    n=${f##*/}
    [ "$n" = 1de1.pcx ] || ln -s "$f" "$tmp/arbol/share/brol/datos/$n"
    [ "$n" = brol2.pcx ] || ln -s "$f" "$tmp/compilado/datos/$n"
done

# corre PROGRAM OPTIONS...: headless, past brol1's title and into its level (brol2 has none).
corre() {
    local programa=$1
    shift
    local cuadros=3000
    [ "${programa##*/}" = brol2 ] && cuadros=300
    "$programa" --headless --keys "$tmp/intro.teclas" --frames $cuadros "$@"
}
# What each program prints when it has all its data: the output that a missing file's
# message follows.
for p in brol1 brol2; do (cd / && corre "$bin/$p" --data "$datos" > "$tmp/$p.antes"); done

# NAME|PROGRAM|BROL_DATOS|FOLDER RUN IN|MISSING FILE|FOLDER NAMED|WHY|OPTIONS...
# (no BROL_DATOS for '-')
casos=(
    "sin datos|$tmp/solo/bin/brol1|-|$tmp/vacio|pres1.pcx|$tmp/vacio|the current one, as no data directory came with the program"
    "BROL_DATOS sin datos|$bin/brol1|$tmp/vacio|/|pres1.pcx|$tmp/vacio|the one BROL_DATOS names"
    "--data sin datos|$bin/brol1|$datos|/|pres1.pcx|$tmp/vacio|the one --data names|--data|$tmp/vacio"
    "--data .|$bin/brol2|-|$tmp/vacio|brol2.rub|$tmp/vacio|the one --data names|--data|."
    "instalado sin 1de1.pcx|$tmp/arbol/bin/brol1|-|/|1de1.pcx|$tmp/arbol/share/brol/datos|the one that came with the program"
    "compilado sin brol2.pcx|$tmp/compilado/bin/brol2|-|/|brol2.pcx|$tmp/compilado/datos|the one that came with the program"
)
for caso in "${casos[@]}"; do
    IFS='|' read -r -a c <<< "$caso"
    nombre=${c[0]} programa=${c[1]} variable=${c[2]} carpeta=${c[3]} falta=${c[4]}
    nombrada=${c[5]} motivo=${c[6]}
    (
        cd "$carpeta" || exit 99
        if [ "$variable" = - ]; then unset BROL_DATOS; else export BROL_DATOS=$variable; fi
        corre "$programa" "${c[@]:7}" > "$tmp/salida" 2> "$tmp/error"
    )
    estado=$?
    [ "$estado" -eq 1 ] || falla "$nombre: status $estado, not 1"
    { cat "$tmp/${programa##*/}.antes"; printf 'No se puede abrir el fichero %s' "$falta"; } > "$tmp/esperada"
    cmp -s "$tmp/salida" "$tmp/esperada" || falla "$nombre: the program's output changed: $(cat -A "$tmp/salida" | tail -n 2)"
    aviso="${programa##*/}: $falta is not in $nombrada, the data directory ($motivo); name the directory that has the program's files with --data DIR"
    [ "$(cat "$tmp/error")" = "$aviso" ] && [ "$(wc -l < "$tmp/error")" -eq 1 ] ||
        falla "$nombre: standard error has '$(cat "$tmp/error")', not '$aviso'"
done

# Runs with all their data, or that stop for another reason, get no such line.
for caso in "124|brol1|--data|$datos" "124|brol1" "124|brol2" "1|brol1|--no-xms"; do
    IFS='|' read -r -a c <<< "$caso"
    (cd / && unset BROL_DATOS && corre "$bin/${c[1]}" "${c[@]:2}" > /dev/null 2> "$tmp/error")
    estado=$?
    [ "$estado" -eq "${c[0]}" ] || falla "${c[*]}: status $estado, not ${c[0]}"
    [ ! -s "$tmp/error" ] || falla "${c[*]}: standard error has '$(cat "$tmp/error")'"
done
# A BROL_DATOS that names no directory is refused before anything runs, as --data is.
salida=$(cd / && BROL_DATOS=$tmp/no-such-dir "$bin/brol1" --headless --frames 10 2> "$tmp/error")
estado=$?
[ "$estado" -eq 2 ] && [ -z "$salida" ] || falla "a BROL_DATOS that is no directory: status $estado, output '$salida'"
[ "$(cat "$tmp/error")" = "brol1: BROL_DATOS: cannot enter $tmp/no-such-dir: No such file or directory" ] ||
    falla "a BROL_DATOS that is no directory: '$(cat "$tmp/error")'"

# On a terminal, where both outputs meet, the line begins after the program's message.
script -qec "cd '$tmp/vacio' && '$tmp/solo/bin/brol1' --headless --frames 3000" /dev/null \
    > "$tmp/terminal" < /dev/null
estado=$?
[ "$estado" -eq 1 ] || falla "on a terminal: status $estado, not 1"
grep -q $'No se puede abrir el fichero pres1.pcx\r$' "$tmp/terminal" &&
    grep -q "^brol1: pres1.pcx is not in $tmp/vacio," "$tmp/terminal" ||
    falla "on a terminal: $(cat -A "$tmp/terminal" | tail -n 2)"

termina "data directory checks"
