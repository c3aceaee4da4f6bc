#!/usr/bin/env bash
# The window's sound queue over twenty seconds of a busy speaker, from the --stats line: it
# never runs dry and its smoothed level stays within 5 ms of its target. SDL's disk driver
# stands in for a sound card, paced by its own clock.
source "$(dirname "$0")/comun.sh"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    "$bin/tono_largo" --stats > /dev/null 2> "$tmp/error"
estado=$?
[ "$estado" -eq 0 ] || falla "tono_largo gave status $estado: $(cat "$tmp/error")"
linea=$(grep ": sound queued" "$tmp/error")
echo "$linea"
[ -n "$linea" ] || falla "--stats told nothing of the sound: $(cat "$tmp/error")"
python3 - "$linea" <<'PY' || falla "the queue was not held at its target"
import re, sys
m = re.search(r"queued ([\d.]+) to ([\d.]+) ms \(target ([\d.]+) ms\), ratio ([\d.]+), "
              r"underruns (\d+)", sys.argv[1])
if not m:
    sys.exit(1)
minima, maxima, objetivo, razon, vacios = map(float, m.groups())
sys.exit(0 if vacios == 0 and objetivo - 5 <= minima and maxima <= objetivo + 5 else 1)
PY

termina_prueba
