#!/usr/bin/env bash
# PCX files of other writers (Pillow, ImageMagick) and the generated data decode through
# carga_pcx (brolconv pcx2png) to the colours that Pillow and ImageMagick read in them, each
# component as the game keeps it: its top 6 bits.
source "$(dirname "$0")/comun_pil.sh"

cat > "$tmp/ayuda.py" <<'EOF'
import random
import sys

from PIL import Image

def juego(c):  # an 8-bit palette component as the game keeps it, written back by pcx2png
    return ((c >> 2) * 255 + 31) // 63

# Whole lines of one value, runs past 63 and across line ends, values 192 and up alone and in
# runs, 192 itself (0xC0, a count byte of nothing to some decoders), noise.
def pixel(x, y):
    if y < 10: return y * 29 % 256
    if y < 20: return 192 if x % 2 else 255
    if y < 30: return 200 + x // 80 if x % 9 else 192
    if y < 50: return 7 if x > 250 or (y > 30 and x < 70) else x % 256
    if y < 60: return x // 64 * 64 + 1
    return random.Random(y * 320 + x).randrange(256)

def fuentes(d):
    rnd = random.Random(5)
    im = Image.new('P', (320, 200))
    im.putpalette([rnd.randrange(256) for _ in range(768)])  # low bits that the game drops
    im.putdata([pixel(x, y) for y in range(200) for x in range(320)])
    im.save(d + '/pillow.pcx')
    im.save(d + '/fuente.png')  # for ImageMagick

# Pillow's colours and ImageMagick's (raw RGB) against what carga_pcx gave.
def compara(pcx, png, rgb_im):
    salida = Image.open(png)
    if salida.mode != 'P' or salida.size != (320, 200): return 'pcx2png gave %s %s' % (salida.mode, salida.size)
    nuestros = list(salida.convert('RGB').getdata())
    crudo = open(rgb_im, 'rb').read()
    lectores = {
        'Pillow': list(Image.open(pcx).convert('RGB').getdata()),
        'ImageMagick': [tuple(crudo[k:k + 3]) for k in range(0, len(crudo), 3)],
    }
    for nombre, suyos in lectores.items():
        if len(suyos) != len(nuestros): return '%s read %d pixels' % (nombre, len(suyos))
        for n, (a, b) in enumerate(zip(suyos, nuestros)):
            if tuple(map(juego, a)) != b:
                return '%s: pixel %d,%d is %s, carga_pcx gives %s' % (nombre, n % 320, n // 320, a, b)
    # The whole palette, unused entries too, is the file's last 768 bytes as the game keeps them.
    final = open(pcx, 'rb').read()[-768:]
    if salida.getpalette() != [juego(c) for c in final]: return 'the palette differs'
    return ''

if __name__ == '__main__':
    if sys.argv[1] == 'fuentes':
        fuentes(sys.argv[2])
    else:
        error = compara(*sys.argv[2:])
        if error:
            print(error)
            sys.exit(1)
EOF

"$py" "$tmp/ayuda.py" fuentes "$tmp" || { echo "FAIL: cannot make the sources"; exit 1; }
convert "$tmp/fuente.png" -type Palette "PCX:$tmp/imagemagick.pcx"

# Each PCX through pcx2png, compared with both readers.
comprueba() {
    local pcx=$1 nombre=$tmp/salida_$comprobados
    "$conv" pcx2png "$pcx" "$nombre.png" 2> "$tmp/error" ||
        { falla "$pcx: pcx2png: $(cat "$tmp/error")"; return; }
    convert "$pcx" -depth 8 "RGB:$nombre.rgb" 2> "$tmp/error" ||
        { falla "$pcx: ImageMagick cannot read it: $(cat "$tmp/error")"; return; }
    local error
    error=$("$py" "$tmp/ayuda.py" compara "$pcx" "$nombre.png" "$nombre.rgb" 2>&1) ||
        falla "$pcx: ${error##*$'\n'}"
    comprobados=$((comprobados + 1))
}
comprobados=0
comprueba "$tmp/pillow.pcx"
comprueba "$tmp/imagemagick.pcx"

datos=$bin/../datos
shopt -s nullglob
generados=("$datos"/*.pcx "$datos"/*.PCX)
# The build makes the data, so their absence is a fault too.
[ ${#generados[@]} -ge 8 ] || falla "only ${#generados[@]} generated PCX files in $datos"
for pcx in "${generados[@]}"; do comprueba "$pcx"; done

[ "$fallos" -eq 0 ] && echo "all $comprobados PCX files decode as Pillow and ImageMagick read them"
exit $((fallos > 0))
