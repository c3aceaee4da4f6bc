#!/usr/bin/env bash
# The window's sound queue over twenty seconds of a busy speaker, from the --stats line: it
# never runs dry, never falls 5 ms short of its target, and never runs 5 ms over it unless
# the device's clock is beyond the half percent the ratio may take (SDL's disk driver, which
# stands in for a sound card, paces itself by sleeps that overrun on a busy host), when the
# queue stays under its bound of four targets.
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
al_limite = abs(razon - 1) >= 0.005 - 1e-4
if al_limite:
    print("the device's clock is beyond the ratio's reach")
tope = 4 * objetivo if al_limite else objetivo + 5
sys.exit(0 if vacios == 0 and objetivo - 5 <= minima and maxima <= tope else 1)
PY

termina_prueba
