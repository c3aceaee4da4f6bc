#!/usr/bin/env bash
# The window's sound queue over a minute of a busy speaker, from the --stats line: played by
# the device of our own whose clock is right (BROL_SONIDO_NULO) under SDL's dummy video, it
# never runs dry, keeps within 5 ms of its target once settled, and finds the two clocks
# within a tenth of a percent; --stats' line a second tells of the sound each second. A
# minute of real time, run alone: a host too busy to run the machine for 20 ms runs any queue
# of 20 ms dry. SDL's dummy video shows no window.
# Usage: ventana_cola_sonido.sh BIN [REFRESHES]   (4206 refreshes, a minute, unless given)
set -u
source "$(dirname "$0")/../comun.sh"
bin=$1
refrescos=${2:-4206}

SDL_VIDEODRIVER=dummy BROL_SONIDO_NULO=1 XDG_CONFIG_HOME="$tmp/config" \
    "$bin/tono_largo" --stats --frames "$refrescos" > /dev/null 2> "$tmp/error"
estado=$?
[ "$estado" -eq 124 ] || falla "tono_largo gave status $estado: $(cat "$tmp/error")"
linea=$(grep ": sound queued" "$tmp/error")
echo "$linea"
[ -n "$linea" ] || falla "--stats told nothing of the sound: $(cat "$tmp/error")"
python3 - "$linea" <<'PY' || falla "the queue was not held at its target"
import re, sys
m = re.search(r"queued ([\d.]+) to ([\d.]+) ms once settled \(target ([\d.]+) ms\), "
              r"ratio ([\d.]+), underruns (\d+)", sys.argv[1])
if not m:
    sys.exit("no figures in the line")
minima, maxima, objetivo, razon, vacios = map(float, m.groups())
fallos = []
if vacios:
    fallos.append("%d underruns" % vacios)
if not objetivo - 5 <= minima <= maxima <= objetivo + 5:
    fallos.append("queued %.1f to %.1f ms, not within 5 ms of %.1f" % (minima, maxima, objetivo))
if abs(razon - 1) > 0.001:
    fallos.append("ratio %.4f: the clocks differ" % razon)
sys.exit("; ".join(fallos) or None)
PY

# The line a second: the sound among the figures, queued and never dry, each second but the
# first (the sound starts during it).
cada_segundo=$(grep -c ": display .*; sound .* ms queued (.*), 0 underruns\$" "$tmp/error")
segundos=$((refrescos * 1000 / 70086))
[ "$cada_segundo" -ge $((segundos - 1)) ] ||
    falla "$cada_segundo lines a second tell of the sound, not one for each of $segundos seconds"

termina "the sound queue's checks"
