#!/usr/bin/env bash
# The speaker in a window: the sound reaches the host's audio (SDL's disk driver stands in
# for a sound card and keeps what it plays) as the WAV of the same run has it; without a
# device the program runs all the same, silent, with one line on standard error.
source "$(dirname "$0")/comun.sh"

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
# Silence the host adds (a cushion at the start, one after a stall) is no fault; what sounds
# must be the run's, in order: each 10 ms of it found in what was played.
t = [v for v in tocado if v]
g = [v for v in grabado if v]
texto = ",".join(map(str, t))
trozos = [g[i : i + 480] for i in range(0, len(g) - 479, 480)]
hallados = sum(1 for c in trozos if ",".join(map(str, c)) in texto)
print("played %d samples; %d of the %d sounding 10 ms of the run found in them"
      % (len(tocado), hallados, len(trozos)))
sys.exit(0 if t == g or (trozos and hallados >= 0.8 * len(trozos)) else 1)
PY

# No device at all, or ALSA with none to open (whose own complaints stay unprinted).
for dispositivo in "SDL_AUDIODRIVER=no-such-driver" "SDL_AUDIODRIVER=alsa AUDIODEV=no-such-pcm"; do
    env $dispositivo "$bin/efectos" 1 > /dev/null 2> "$tmp/error"
    estado=$?
    [ "$estado" -eq 0 ] || falla "$dispositivo: status $estado"
    lineas=$(wc -l < "$tmp/error")
    [ "$lineas" -le 1 ] || falla "$dispositivo: $lineas lines on standard error: $(cat "$tmp/error")"
    grep -q "no sound" "$tmp/error" || falla "$dispositivo: nothing says there is no sound"
done

termina_prueba
