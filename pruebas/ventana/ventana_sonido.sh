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
a, b = max(map(abs, tocado)), max(map(abs, grabado))
print("at volume 50 the loudest sample is %d, in the WAV %d" % (a, b))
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
