#!/usr/bin/env bash
# Recorded play, headless: --record-keys writes what reached the machine as a key script, and
# replaying it gives the same frames byte for byte and the same end; a whole game of brol1,
# from the title to Esc, replays to the same recording and status. The last screen: a program
# that ends by itself leaves its last screen in the captures (brol2's text mode after Ctrl+Q),
# and a run stopped by --frames gains no frame. The recording keeps the digest of each data file
# read, and a replay over other data says which file differs, or is missing, and runs on.
# Usage: juego_grabado.sh BIN DATA
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
datos=$(cd "$2" && pwd)
cd "$datos"

# The refresh before which the program ended, from the recording's last comment.
fin_de() { sed -n 's/^# the program ended before refresh \([0-9]*\) with status.*/\1/p' "$1"; }
tamano() {
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

# brol2, its sprite moved (one key down twice, which reaches the machine once), then Ctrl+Q.
printf '5 right down\n6 right down\n30 right up\n40 down down\n44 down up\n60 ctrl down\n62 q down\n64 q up\n66 ctrl up\n' \
    > "$tmp/brol2.teclas"
"$bin/brol2" --headless --keys "$tmp/brol2.teclas" --record-keys "$tmp/brol2.grabadas" \
    --capture "$tmp/a" > /dev/null 2>&1
estado=$?
[ "$estado" -eq 0 ] || falla "brol2: status $estado"
grep -c "right down" "$tmp/brol2.grabadas" | grep -qx 1 || falla "a key pressed twice was written twice"
grep -q "q up" "$tmp/brol2.grabadas" && falla "a key after the end was written"
k=$(fin_de "$tmp/brol2.grabadas")
[ -n "$k" ] || falla "no end in the recording: $(tail -n 1 "$tmp/brol2.grabadas")"
n=$(ls "$tmp/a" | wc -l)
[ "$n" -eq $((k + 1)) ] || falla "brol2 ended before refresh $k but left $n captures"
[ "$(tamano "$tmp/a/$(printf %06d "$k").png")" = 640x400 ] || falla "brol2's last capture is not the text screen"
[ "$(tamano "$tmp/a/$(printf %06d $((k - 1))).png")" = 320x200 ] || falla "brol2's one before the last is not mode 19"
"$bin/brol2" --headless --keys "$tmp/brol2.grabadas" --capture "$tmp/b" > /dev/null 2>&1
estado=$?
[ "$estado" -eq 0 ] || falla "brol2 replayed: status $estado"
diff -rq "$tmp/a" "$tmp/b" > /dev/null || falla "brol2 replayed: other captures: $(diff -rq "$tmp/a" "$tmp/b" | head -3)"

# The recording names itself in its replay line, as the shell reads it back.
grep -qxF "# replay: brol2 --headless --keys $tmp/brol2.grabadas (in the same data directory)" \
    "$tmp/brol2.grabadas" || falla "the replay line is '$(grep "^# replay" "$tmp/brol2.grabadas")'"
"$bin/brol2" --headless --frames 5 --record-keys "$tmp/it's mine" > /dev/null 2>&1
linea=$(grep "^# replay: " "$tmp/it's mine" | sed "s/ (in the same data directory)$//")
eval "set -- ${linea#\# replay: brol2 --headless --keys }"
[ "$1" = "$tmp/it's mine" ] || falla "a quoted name reads back as '$1'"

# Stopped by --frames: no last screen, and the recording says how to stop a replay there.
"$bin/brol2" --headless --frames 50 --capture "$tmp/c" --record-keys "$tmp/parada" > /dev/null 2>&1
estado=$?
[ "$estado" -eq 124 ] || falla "--frames 50: status $estado"
[ "$(ls "$tmp/c" | wc -l)" -eq 50 ] || falla "--frames 50 left $(ls "$tmp/c" | wc -l) captures"
grep -q "stopped at refresh 50 with status 124; a replay stops there with --frames 50" "$tmp/parada" ||
    falla "the stop is not in the recording: $(tail -n 1 "$tmp/parada")"

# brol1 whole: the title, the level (moving, firing), Esc; its GIF and the replay's alike.
printf '2 enter down\n4 enter up\n1600 right down\n1640 right up\n1645 space down\n1650 space up\n1660 left down\n1670 left up\n1700 esc down\n1702 esc up\n' \
    > "$tmp/brol1.teclas"
"$bin/brol1" --headless --keys "$tmp/brol1.teclas" --record-keys "$tmp/brol1.grabadas" \
    --record "$tmp/a.gif" > /dev/null 2>&1
estado=$?
[ "$estado" -eq 0 ] || falla "brol1: status $estado"
"$bin/brol1" --headless --keys "$tmp/brol1.grabadas" --record "$tmp/b.gif" > /dev/null 2>&1
estado=$?
[ "$estado" -eq 0 ] || falla "brol1 replayed: status $estado"
cmp -s "$tmp/a.gif" "$tmp/b.gif" || falla "brol1 replayed: another recording"
k=$(fin_de "$tmp/brol1.grabadas")

# The digests: each file the game read, with the FNV-1a of its bytes.
fnv1a64() {
    python3 -c 'import sys
h = 0xcbf29ce484222325
for b in open(sys.argv[1], "rb").read(): h = ((h ^ b) * 0x100000001b3) % 2**64
print("%016x" % h)' "$1"
}
for f in pres2.pcx brol1.pcx 1de1.pcx; do
    grep -qxF "# data $f fnv1a64 $(fnv1a64 "$f")" "$tmp/brol1.grabadas" ||
        falla "no digest of $f in the recording: $(grep "^# data $f " "$tmp/brol1.grabadas")"
done
"$bin/brol1" --headless --keys "$tmp/brol1.grabadas" --frames 1 > /dev/null 2> "$tmp/igual.err"
grep -q "recorded over" "$tmp/igual.err" && falla "a replay over the same data warns: $(cat "$tmp/igual.err")"
# The same data under names in another letter case, which DOS finds as it found them.
cp -r "$datos" "$tmp/mayusculas"
for f in pres2.pcx brol1.pcx 1de1.pcx; do
    mv "$tmp/mayusculas/$f" "$tmp/mayusculas/$(echo "$f" | tr a-z A-Z)"
done
"$bin/brol1" --headless --data "$tmp/mayusculas" --keys "$tmp/brol1.grabadas" --frames 1 \
    > /dev/null 2> "$tmp/mayusculas.err"
grep -q "recorded over" "$tmp/mayusculas.err" &&
    falla "a replay over the same data in capitals warns: $(cat "$tmp/mayusculas.err")"
# Other data: one byte of a picture changed, one file gone; the run goes on.
cp -r "$datos" "$tmp/otros"
printf '\x5a' | dd of="$tmp/otros/pres2.pcx" bs=1 seek=300 conv=notrunc status=none
cmp -s "$tmp/otros/pres2.pcx" pres2.pcx && falla "the copy's pres2.pcx did not change"
rm "$tmp/otros/1de1.pcx"
"$bin/brol1" --headless --data "$tmp/otros" --keys "$tmp/brol1.grabadas" --frames 1 \
    > /dev/null 2> "$tmp/otros.err"
estado=$?
[ "$estado" -eq 124 ] || falla "a replay over other data: status $estado"
grep -qxF "brol1: the key script was recorded over another pres2.pcx (its digest differs): the replay may not match" \
    "$tmp/otros.err" || falla "no word of the changed pres2.pcx: $(cat "$tmp/otros.err")"
grep -qxF "brol1: the key script was recorded over a 1de1.pcx that is not here: the replay may not match" \
    "$tmp/otros.err" || falla "no word of the missing 1de1.pcx: $(cat "$tmp/otros.err")"
[ "$(grep -c "recorded over" "$tmp/otros.err")" -eq 2 ] ||
    falla "a replay over other data gave another count of warnings: $(cat "$tmp/otros.err")"

"$bin/brol1" --headless --keys "$tmp/brol1.grabadas" --capture "$tmp/d" --capture-range "$k:$k" \
    > /dev/null 2>&1
[ "$(tamano "$tmp/d/$(printf %06d "$k").png")" = 640x400 ] || falla "brol1's last screen is not in its captures"

termina "recorded play checks"
