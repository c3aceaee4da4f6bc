#!/usr/bin/env bash
# The speaker in a window: the sound reaches the host's audio (SDL's disk driver stands in
# for a sound card and keeps what it plays) as the WAV of the same run has it; without a
# device the program runs all the same, silent, with one line on standard error.
source "$(dirname "$0")/comun.sh"

# SDL's disk driver sleeps a period's time between periods, so it takes the sound some percent
# slower than it plays, more on a busy machine: further off than the rate control follows, and
# the host would leave samples out, as it must for such a device. At 4 ms for a period of 5 it
# takes them faster instead: its queue runs dry, which costs only silence.
export SDL_DISKAUDIODELAY=4

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/tocado.raw" \
    "$bin/efectos" 2 --wav "$tmp/e2.wav" > /dev/null 2> "$tmp/error"
estado=$?
[ "$estado" -eq 0 ] || falla "efectos 2 in a window gave status $estado: $(cat "$tmp/error")"
python3 - "$tmp/tocado.raw" "$tmp/e2.wav" <<'PY' || falla "the host did not play the run's sound"
import array, sys, wave
tocado = array.array("h", open(sys.argv[1], "rb").read())
w = wave.open(sys.argv[2])
grabado = array.array("h", w.readframes(w.getnframes()))
if sys.byteorder == "big":
    tocado.byteswap(), grabado.byteswap()
# The host plays the run's sound resampled by half a percent at most, with silence of its own
# (a cushion at the start and each time the queue runs dry): as much sound as the run's, at its
# pitch (as many changes of sign), within a percent.
def sonando(v):
    return [x for x in v if x]
def cambios(v):
    return sum(1 for a, b in zip(v, v[1:]) if (a < 0) != (b < 0))
t, g = sonando(tocado), sonando(grabado)
print("played %d samples: %d sounding, %d changes of sign; the run's %d and %d"
      % (len(tocado), len(t), cambios(t), len(g), cambios(g)))
cerca = lambda a, b: b > 0 and abs(a - b) <= 0.01 * b + 2
sys.exit(0 if cerca(len(t), len(g)) and cerca(cambios(t), cambios(g)) else 1)
PY

# No device at all, or ALSA with none to open (whose own complaints stay unprinted): one line
# says so, besides the one that says where the window draws.
for dispositivo in "SDL_AUDIODRIVER=no-such-driver" "SDL_AUDIODRIVER=alsa AUDIODEV=no-such-pcm"; do
    env $dispositivo "$bin/efectos" 1 > /dev/null 2> "$tmp/error"
    estado=$?
    [ "$estado" -eq 0 ] || falla "$dispositivo: status $estado"
    lineas=$(grep -vc ': drawing on the ' "$tmp/error")
    [ "$lineas" -le 1 ] || falla "$dispositivo: $lineas lines on standard error: $(cat "$tmp/error")"
    grep -q "no sound" "$tmp/error" || falla "$dispositivo: nothing says there is no sound"
done

# The volume scales what the host plays: at 50, half of the run's sound.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/mitad.raw" \
    "$bin/efectos" 2 --volume 50 --wav "$tmp/entero.wav" > /dev/null 2>&1 || falla "--volume 50: status $?"
python3 - "$tmp/mitad.raw" "$tmp/entero.wav" <<'PY' || falla "--volume 50 did not play at half"
import array, sys, wave
tocado = array.array("h", open(sys.argv[1], "rb").read())
w = wave.open(sys.argv[2])
grabado = array.array("h", w.readframes(w.getnframes()))
if sys.byteorder == "big":
    tocado.byteswap(), grabado.byteswap()
# The tone's level, as its commonest sounding magnitude, which so slight a resampling keeps.
from collections import Counter
nivel = lambda v: Counter(abs(x) for x in v if x).most_common(1)[0][0]
a, b = nivel(tocado), nivel(grabado)
print("at volume 50 the tone's level is %d, in the WAV %d" % (a, b))
sys.exit(0 if abs(a - b // 2) <= 1 else 1)
PY

# Ctrl+F8 mutes a tone that is playing and unmutes it: silence between two stretches of it.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/mudo.raw" XDG_PICTURES_DIR=$tmp/fotos
abre pitido
sleep 1
xdotool key ctrl+F8
sleep 1.2
xdotool key ctrl+F8
espera_fin || falla "pitido: status $?"
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
grep -q ": muted" "$tmp/salida" && grep -q ": sound on" "$tmp/salida" || falla "Ctrl+F8 said '$(cat "$tmp/salida")'"
python3 - "$tmp/mudo.raw" <<'PY' || falla "Ctrl+F8 did not silence the tone"
import array, sys
v = array.array("h", open(sys.argv[1], "rb").read())
if sys.byteorder == "big":
    v.byteswap()
sonando = [i for i, x in enumerate(v) if x]
huecos = [(b - a) / 48000 for a, b in zip(sonando, sonando[1:])]
hueco = max(huecos, default=0)
print("played %.2f s, sounding %.2f s, the longest silence within %.2f s"
      % (len(v) / 48000, len(sonando) / 48000, hueco))
sys.exit(0 if sonando and 0.8 <= hueco <= 2.5 else 1)
PY

termina_prueba
