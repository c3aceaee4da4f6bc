#!/usr/bin/env bash
# pruebas/fuzz/corre.sh BUILD SECONDS: runs every fuzz target of BUILD (configured with
# BROL_FUZZ and built) at once, each for SECONDS, from a copy of its kept corpus so that the
# repository's stays as it is. One line a target with its executions; an input that makes a
# target fail is kept in BUILD/hallazgos/ and the exit status is 1.
set -eu
cd "$(dirname "$0")/../.."
source herramientas/comun.sh
build=$1 segundos=$2

# Seeds beyond the kept corpus: the generated pictures and sprites, for the readers of files.
declare -A semillas=([fuzz_lee_pcx]=build/datos [fuzz_lee_dgd]=build/datos [fuzz_compara_pcx]=build/datos)

cuenta() { find "$1" -maxdepth 1 -type f | wc -l; }

mapfile -t objetivos < <(objetivos_fuzz "$build")
[ ${#objetivos[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
hallazgos=$build/hallazgos
mkdir -p "$hallazgos"

pids=()
declare -A antes
for o in "${objetivos[@]}"; do
    corpus=pruebas/fuzz/${o#fuzz_}
    mkdir -p "$tmp/$o"
    [ ! -d "$corpus" ] || cp -r "$corpus/." "$tmp/$o/"
    antes[$o]=$(cuenta "$tmp/$o")
    "$build/bin/$o" -max_total_time="$segundos" -timeout=25 -artifact_prefix="$hallazgos/$o-" \
        "$tmp/$o" ${semillas[$o]:+"${semillas[$o]}"} > "$tmp/$o.log" 2>&1 &
    pids+=($!)
done

estado=0
for i in "${!objetivos[@]}"; do
    o=${objetivos[$i]}
    if wait "${pids[$i]}"; then
        hechas=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 executions in \2 s/p' \
                     "$tmp/$o.log")
        echo "$o: ${hechas:-? executions}, corpus ${antes[$o]} -> $(cuenta "$tmp/$o")"
    else
        echo "$o: FAILED"
        tail -n 60 "$tmp/$o.log"
        entrada=$(sed -n 's/.*Test unit written to //p' "$tmp/$o.log")
        [ -z "$entrada" ] || echo "replay it with: $build/bin/$o $entrada"
        estado=1
    fi
done
exit $estado
