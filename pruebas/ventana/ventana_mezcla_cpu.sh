#!/usr/bin/env bash
# --pacing blend on the CPU: the machine's thread draws at the display mode's vsyncs (60 Hz
# under Xvfb), each a mix of the two refreshes around its moment, and leaves none out; with
# exact each refresh is shown as it ends, none blended. Told by --stats' line a second.
source "$(dirname "$0")/comun.sh"
datos=$bin/../datos

# cifras PACING: brol2 for a few seconds; its lines a second, past the first, in $tmp/PACING.
cifras() {
    abre brol2 --data "$datos" --renderer cpu --pacing "$1" --stats
    sleep 4
    xdotool windowfocus --sync "$ventana" key ctrl+q
    espera_fin || falla "$1: exit status $?"
    grep '^brol2: display .* a second ' "$tmp/salida" | tail -n +2 > "$tmp/$1"
    [ "$(wc -l < "$tmp/$1")" -ge 2 ] || falla "$1: too few lines a second: $(cat "$tmp/salida")"
}

# cada PACING LEFT BLENDED: every line says LEFT left out and a number blended that is more
# than none (BLENDED positivo) or none (cero).
cada() {
    awk -v condicion="$3" -v omitidos="$2" '
        { for (i = 1; i < NF; ++i) {
              if ($(i + 1) == "left") o = $i
              if ($(i + 1) == "blended;") b = $i
          }
          bien = (o == omitidos) && (condicion == "positivo" ? b > 0 : b == 0)
          if (!bien) { print "bad line: " $0; malas++ } }
        END { exit malas > 0 }' "$tmp/$1" || falla "$1: $(cat "$tmp/$1")"
}

cifras blend
cada blend 0.0 positivo
grep -q ": on the CPU, display " "$tmp/salida" || falla "blend: no figures over the run"
cifras exact
cada exact 0.0 cero
termina_prueba
