#!/usr/bin/env bash
# brolconv: round trips through the library's own loaders, PCX files that other readers take
# as written, huge inputs read only as far as their format goes, each refusal with a message
# that names the file and status 1, usage errors with status 2, and existing outputs that a
# failed run leaves byte for byte as they were.
source "$(dirname "$0")/comun_pil.sh"

# --- Fixtures and checks, in Python with PIL ---
cat > "$tmp/ayuda.py" <<'EOF'
import random
import resource
import struct
import subprocess
import sys
import zlib

from PIL import Image

def ocho(c):  # what pcx2png and rub2png write for a 6-bit component
    return (c * 255 + 31) // 63

def juego(c):  # an 8-bit component through the game's palette, back to 8 bits
    return ocho(c >> 2)

# 256 colours, no two alike in 6 bits, with low bits that the game drops; none is (3, 50, 0)
# in 6 bits, since green is 1, 21, 41 or 61.
PALETA = []
for i in range(256):
    r6, g6, b6 = i % 64, (i // 64) * 20 + 1, (i * 37) % 64
    PALETA += [r6 * 4 + i % 4, g6 * 4 + (i // 4) % 4, b6 * 4 + (i * 3) % 4]

def rgb(i):
    return tuple(PALETA[3 * i:3 * i + 3])

def guarda_p(ruta, ancho, alto, pixel, **extra):
    im = Image.new('P', (ancho, alto))
    im.putpalette(PALETA)
    im.putdata([pixel(x, y) for y in range(alto) for x in range(ancho)])
    im.save(ruta, **extra)

def guarda(ruta, modo, ancho, alto, pixel, **extra):
    im = Image.new(modo, (ancho, alto))
    im.putdata([pixel(x, y) for y in range(alto) for x in range(ancho)])
    im.save(ruta, **extra)

def imagen(x, y):
    # Whole lines of one value (runs past 63), values 192 and up alone and in runs, a run from
    # one line's end into the next line's start, noise, and a last line that is one run.
    if y < 20: return (y * 13) % 256
    if y < 40: return 192 + (x % 64) if x % 3 else 192
    if y < 60: return 250 if x >= 300 or (y > 40 and x < 20) else x % 256
    if y == 199: return 201
    return random.Random(y * 320 + x).randrange(256)

def fixtures(d):
    guarda_p(d + '/indexada.png', 320, 200, imagen)
    # 200 RGB colours of which some differ only in their low 2 bits.
    guarda(d + '/rgb.png', 'RGB', 320, 200,
           lambda x, y: ((x // 32) * 24 + y % 4, (y // 40) * 50, 3))
    guarda(d + '/gris.png', 'L', 320, 200, lambda x, y: x * 256 // 320)  # 256 levels
    guarda(d + '/rgba.png', 'RGBA', 320, 200, lambda x, y: (x % 7 * 30, y % 5 * 50, 9, x % 256))
    def muchos(x, y):  # 256 colours in the first line's start, the 257th at 300,0
        if y == 0 and x < 256: return (x, 1, 2)
        return (7, 8, 9) if (x, y) == (300, 0) else (0, 1, 2)
    guarda(d + '/muchos.png', 'RGB', 320, 200, muchos)
    guarda_p(d + '/ancho.png', 321, 200, lambda x, y: 1)
    guarda_p(d + '/bajo.png', 320, 199, lambda x, y: 1)
    # Sprites: index 7 transparent through tRNS, the largest and smallest sizes.
    guarda_p(d + '/sprite.png', 23, 17, lambda x, y: (x * 17 + y * 5) % 256, transparency=7)
    guarda_p(d + '/sprite_max.png', 127, 127, lambda x, y: random.Random(x * 127 + y).randrange(256))
    guarda_p(d + '/sprite_min.png', 1, 1, lambda x, y: 200)
    guarda_p(d + '/ancho_sprite.png', 128, 10, lambda x, y: 1)
    guarda_p(d + '/alto_sprite.png', 10, 128, lambda x, y: 1)
    guarda(d + '/sprite_rgb.png', 'RGB', 10, 10, lambda x, y: rgb(x + 1))
    # Every colour but 0 in four shades that agree in 6 bits, half-transparent ones among them,
    # and fully transparent pixels of a colour that is in no palette.
    def todos(x, y):
        n = y * 34 + x
        if n >= 1020: return (255, 255, 255, 0)
        c, k = n // 4 + 1, n % 4
        r, g, b = (v & ~3 | (v + k) & 3 for v in rgb(c))
        return (r, g, b, 128 if k == 2 else 255)
    guarda(d + '/sprite_rgba.png', 'RGBA', 34, 31, todos)
    esperado = bytes([34, 31] + [(n // 4 + 1 if n < 1020 else 0) for n in range(34 * 31)])
    open(d + '/sprite_rgba.esperado', 'wb').write(esperado)
    # An RGB sprite whose tRNS colour (not in the palette) becomes 0.
    guarda(d + '/sprite_trns.png', 'RGB', 5, 4,
           lambda x, y: (1, 2, 3) if x == y else rgb(x + 4 * y + 1), transparency=(1, 2, 3))
    open(d + '/sprite_trns.esperado', 'wb').write(
        bytes([5, 4] + [0 if x == y else x + 4 * y + 1 for y in range(4) for x in range(5)]))
    # (12, 200, 3) is (3, 50, 0) in 6 bits, in no palette here; then colour 0 alone.
    guarda(d + '/sprite_fuera.png', 'RGB', 50, 20,
           lambda x, y: (12, 200, 3) if (x, y) in ((40, 17), (41, 17), (2, 19)) else rgb(5))
    guarda(d + '/sprite_cero.png', 'RGBA', 6, 6,
           lambda x, y: (2, 7, 1, 255) if (x, y) == (3, 4) else rgb(9) + (255,))

    # A palette where colour 200 is colour 0 and colour 150 colour 100, in 6 bits: a sprite
    # takes the lowest match but 0.
    global PALETA
    propia = PALETA
    PALETA = list(propia)
    PALETA[600:603] = [v ^ 3 for v in propia[0:3]]
    PALETA[450:453] = [v ^ 1 for v in propia[300:303]]
    guarda_p(d + '/duplicados.png', 320, 200, imagen)
    guarda(d + '/sprite_dup.png', 'RGB', 2, 1, lambda x, y: rgb(200 if x else 150))
    open(d + '/sprite_dup.esperado', 'wb').write(bytes([2, 1, 100, 200]))
    PALETA = propia

def lee_p(ruta):
    im = Image.open(ruta)
    assert im.mode == 'P', ruta + ' is ' + im.mode
    return list(im.getdata()), im.getpalette() + [0] * (768 - len(im.getpalette())), im

def colores(ruta):
    return list(Image.open(ruta).convert('RGB').getdata())

def falla(mensaje):
    print(mensaje)
    sys.exit(1)

# The same indices, and each palette component through the game's 6 bits.
def ida_y_vuelta_indexada(origen, vuelta):
    i0, p0, _ = lee_p(origen)
    i1, p1, _ = lee_p(vuelta)
    if i0 != i1: falla('indices differ')
    malos = [k for k in range(768) if p1[k] != juego(p0[k])]
    if malos: falla('palette entry %d is %s for %s' % (malos[0] // 3, p1[malos[0]], p0[malos[0]]))

# Each pixel's colour through the game's 6 bits, and one index for each colour.
def ida_y_vuelta_color(origen, vuelta):
    c0 = colores(origen)
    i1, _, _ = lee_p(vuelta)
    c1 = colores(vuelta)
    for n, (a, b) in enumerate(zip(c0, c1)):
        if tuple(map(juego, a)) != b: falla('pixel %d,%d: %s became %s' % (n % 320, n // 320, a, b))
    if len(set(c0)) != len(set(i1)) or len(set(zip(c0, i1))) != len(set(c0)):
        falla('colours and indices do not pair one to one')

# A standard PCX: the header, runs that stop at each line's end and are as long as they can
# be, count bytes 0xC1-0xFF, single values below 0xC0 as themselves, then 0x0C and the
# 8-bit palette as the PNG had it.
def pcx_normal(pcx, png):
    d = open(pcx, 'rb').read()
    indices, paleta, _ = lee_p(png)
    h = struct.unpack('<4B6H', d[:16])
    if h != (10, 5, 1, 8, 0, 0, 319, 199, h[8], h[9]): falla('header starts %s' % (h,))
    if (d[65], struct.unpack('<HH', d[66:70])) != (1, (320, 1)): falla('planes or line bytes')
    p, filas = 128, []
    for y in range(200):
        fila, anterior = [], None
        while len(fila) < 320:
            b = d[p]
            if b >= 0xC0:
                n, v = b & 0x3F, d[p + 1]
                if n == 0: falla('a count byte 0xC0 in line %d' % y)
                if n == 1 and v < 0xC0: falla('a single %d as a run in line %d' % (v, y))
                p += 2
            else:
                n, v = 1, b
                p += 1
            if anterior and anterior[1] == v and anterior[0] < 63:
                falla('line %d: a run of %d then more of %d' % (y, anterior[0], v))
            anterior = (n, v)
            fila += [v] * n
        if len(fila) != 320: falla('a run crosses the end of line %d' % y)
        filas += fila
    if filas != indices: falla('pixels differ from ' + png)
    if d[p] != 0x0C or len(d) != p + 769: falla('palette marker or file length')
    if list(d[p + 1:]) != paleta: falla('the palette is not the PNG palette as it is')

def iguales_a(png, pcx):  # another reader's colours of the PCX are the PNG's own
    if colores(png) != colores(pcx): falla(pcx + ' reads back otherwise')

def colores_rgb(png, rgb):  # the same, against raw RGB from ImageMagick
    b = open(rgb, 'rb').read()
    if [tuple(b[k:k + 3]) for k in range(0, len(b), 3)] != colores(png): falla('ImageMagick differs')

# A sprite PNG made by rub2png: the .rub's indices, the picture's palette, only 0 transparent.
def sprite_png(rub, png, paleta_png):
    d = open(rub, 'rb').read()
    i1, p1, im = lee_p(png)
    if im.size != (d[0], d[1]) or bytes(i1) != d[2:]: falla('sprite pixels differ')
    _, p0, _ = lee_p(paleta_png)
    if p1 != p0: falla('sprite palette is not the picture palette')
    if im.info.get('transparency') != 0: falla('transparency is %r' % im.info.get('transparency'))

def rub_de(png, rub):  # indices with transparent ones as 0
    i, p, im = lee_p(png)
    t = im.info.get('transparency')
    esperado = bytes([im.size[0], im.size[1]] + [0 if v == t else v for v in i])
    if open(rub, 'rb').read() != esperado: falla('sprite bytes differ')

# The same colours under other indices, as an editor that sorts the palette saves them.
def permuta(origen, salida):
    i0, p0, _ = lee_p(origen)
    im = Image.new('P', (320, 200))
    im.putpalette([p0[3 * ((k * 183) % 256) + c] for k in range(256) for c in range(3)])
    im.putdata([(v * 7) % 256 for v in i0])  # 7 * 183 is 1 modulo 256
    im.save(salida)

def recorta(ruta, salida, tam):
    open(salida, 'wb').write(open(ruta, 'rb').read()[:int(tam)])

def parchea(ruta, salida, *cambios):  # OFFSET=BYTE ... (negative offsets from the end)
    d = bytearray(open(ruta, 'rb').read())
    for c in cambios:
        pos, valor = map(int, c.split('='))
        d[pos] = valor
    open(salida, 'wb').write(d)

# A PNG whose header says ANCHO x ALTO, followed by one small picture's worth of data.
def png_enorme(salida, ancho, alto):
    def trozo(tipo, datos):
        return (struct.pack('>I', len(datos)) + tipo + datos +
                struct.pack('>I', zlib.crc32(tipo + datos)))
    cabecera = struct.pack('>IIBBBBB', int(ancho), int(alto), 8, 3, 0, 0, 0)
    open(salida, 'wb').write(b'\x89PNG\r\n\x1a\n' + trozo(b'IHDR', cabecera) +
                             trozo(b'PLTE', bytes(768)) +
                             trozo(b'IDAT', zlib.compress(bytes(320 * 201))) + trozo(b'IEND', b''))

def trozo_png(tipo, datos):
    return struct.pack('>I', len(datos)) + tipo + datos + struct.pack('>I', zlib.crc32(tipo + datos))

# A 320 x 200 indexed PNG whose image data goes on with GIB gibibytes of zeros: blocks of 16 MiB
# of zeros, each compressed on its own (after a full flush) and repeated, in IDATs of 1 MiB.
def png_ceros(salida, gib):
    filas = bytes(321 * 200)
    z = zlib.compressobj(9, zlib.DEFLATED, -15)
    inicio = z.compress(filas) + z.flush(zlib.Z_FULL_FLUSH)
    bloque = z.compress(bytes(1 << 24)) + z.flush(zlib.Z_FULL_FLUSH)
    n = int(gib) * 64
    adler = zlib.adler32(filas)
    a, b = adler & 0xFFFF, ((adler >> 16) + (n << 24) % 65521 * (adler & 0xFFFF)) % 65521
    flujo = b'\x78\xda' + inicio + bloque * n + b'\x03\x00' + struct.pack('>I', b << 16 | a)
    cabecera = struct.pack('>IIBBBBB', 320, 200, 8, 3, 0, 0, 0)
    idat = b''.join(trozo_png(b'IDAT', flujo[i:i + (1 << 20)])
                    for i in range(0, len(flujo), 1 << 20))
    open(salida, 'wb').write(b'\x89PNG\r\n\x1a\n' + trozo_png(b'IHDR', cabecera) +
                             trozo_png(b'PLTE', bytes(range(256)) * 3) + idat +
                             trozo_png(b'IEND', b''))

# ORIGEN with N ancillary chunks of 2 GiB before its image data, each a hole of a sparse file.
def png_disperso(origen, salida, n):
    d = open(origen, 'rb').read()
    idat = d.index(b'IDAT') - 4
    with open(salida, 'wb') as f:
        f.write(d[:idat])
        for _ in range(int(n)):
            f.write(struct.pack('>I', 0x7FFFFFFF) + b'grAn')
            f.seek(0x7FFFFFFF, 1)
            f.write(bytes(4))
        f.write(d[idat:])

# A 320 x 200 RGB picture of 300 colours, some of the palette and most not, in stripes; and
# beside it the index each pixel must take with --nearest against PALETA, found here: the
# lowest of those at the least squared distance in 6-bit RGB.
def cercanos(salida, esperado):
    azar = random.Random(7)
    seis = [tuple(v >> 2 for v in rgb(i)) for i in range(256)]
    colores = [rgb(azar.randrange(256)) for _ in range(40)]
    colores += [tuple(azar.randrange(256) for _ in range(3)) for _ in range(260)]
    def cercano(color):
        c = [v >> 2 for v in color]
        return min(range(256), key=lambda i: (sum((a - b) ** 2 for a, b in zip(c, seis[i])), i))
    def distancia(color, i):
        return sum(((v >> 2) - s) ** 2 for v, s in zip(color, seis[i]))
    pixeles = [colores[(x + 7 * y) % len(colores)] for y in range(200) for x in range(320)]
    im = Image.new('RGB', (320, 200))
    im.putdata(pixeles)
    im.save(salida)
    indices = {color: cercano(color) for color in colores}
    lejos = [distancia(p, indices[p]) for p in pixeles]
    movidos = sum(1 for d in lejos if d > 0)
    with open(esperado, 'w') as f:
        f.write(f"{movidos} {max(lejos)}\n" + ' '.join(str(indices[p]) for p in pixeles) + '\n')

# The PCX's indices are those expected, and the line tells how many pixels moved and how far.
def cercanos_bien(pcx, esperado, error):
    import re
    cabeza, indices = open(esperado).read().split('\n')[:2]
    movidos, lejos = map(int, cabeza.split())
    with Image.open(pcx) as im:
        hechos = list(im.getdata())
    quiere = list(map(int, indices.split()))
    if hechos != quiere:
        i = next(k for k in range(len(quiere)) if hechos[k] != quiere[k])
        sys.exit(f"pixel {i % 320},{i // 320} is {hechos[i]}, not {quiere[i]}")
    texto = open(error).read()
    m = re.search(r"(\d+) pixels? moved to the nearest colour .* at most (\d+) in 6-bit RGB", texto)
    if not m or (int(m.group(1)), int(m.group(2))) != (movidos, lejos):
        sys.exit(f"the line '{texto.strip()}' does not say {movidos} pixels and {lejos}")

# Runs a command with its standard error in ERROR; prints its peak resident memory in KB
# (getrusage of the child, which counts the 10 MB or so of Python's pages that it held from
# the fork until its exec) and ends with its status.
def pico_memoria(error, *orden):
    with open(error, 'wb') as e:
        estado = subprocess.run(orden, stdout=subprocess.DEVNULL, stderr=e).returncode
    print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
    sys.exit(estado)

globals()[sys.argv[1]](*sys.argv[2:])
EOF
ayuda() { "$py" "$tmp/ayuda.py" "$@"; }
comprueba() {  # a Python check; a failure says which
    local salida
    salida=$(ayuda "$@" 2>&1) || falla "$1 ${*:2}: ${salida##*$'\n'}"
}
# A conversion that must work, its standard error kept for a look.
convierte() {
    "$conv" "$@" 2> "$tmp/error" || { falla "brolconv $*: status $?: $(cat "$tmp/error")"; return 1; }
}

ayuda fixtures "$tmp" || { echo "FAIL: cannot make the fixtures"; exit 1; }
d=$tmp

# --- Round trips ---
# Indexed, RGB, grey and RGBA pictures to PCX and back through carga_pcx.
convierte png2pcx "$d/indexada.png" "$d/indexada.pcx" &&
    convierte pcx2png "$d/indexada.pcx" "$d/indexada_vuelta.png" &&
    comprueba ida_y_vuelta_indexada "$d/indexada.png" "$d/indexada_vuelta.png"
comprueba pcx_normal "$d/indexada.pcx" "$d/indexada.png"
for f in rgb gris rgba; do
    convierte png2pcx "$d/$f.png" "$d/$f.pcx" &&
        convierte pcx2png "$d/$f.pcx" "$d/${f}_vuelta.png" &&
        comprueba ida_y_vuelta_color "$d/$f.png" "$d/${f}_vuelta.png"
done
# 16-bit and interlaced PNGs: the same colours as their 8-bit source.
convert "$d/rgb.png" -depth 16 "PNG48:$d/rgb16.png"
convert "$d/rgb.png" -interlace PNG "PNG24:$d/entrelazada.png"
for f in rgb16 entrelazada; do
    convierte png2pcx "$d/$f.png" "$d/$f.pcx" &&
        convierte pcx2png "$d/$f.pcx" "$d/${f}_vuelta.png" &&
        comprueba ida_y_vuelta_color "$d/rgb.png" "$d/${f}_vuelta.png"
done
# Other readers see in png2pcx's files the PNG's own colours, all 8 bits.
for f in indexada rgb gris; do
    comprueba iguales_a "$d/$f.png" "$d/$f.pcx"
    convert "$d/$f.pcx" -depth 8 "RGB:$d/$f.rgb" && comprueba colores_rgb "$d/$f.png" "$d/$f.rgb"
done

# Sprites: indexed with a tRNS index, and the size limits, to .rub and back in a picture's
# colours; then back again, as indices and as colours matched in 6 bits.
for f in sprite sprite_max sprite_min; do
    convierte png2rub "$d/$f.png" "$d/$f.rub" || continue
    comprueba rub_de "$d/$f.png" "$d/$f.rub"
    convierte rub2png "$d/$f.rub" "$d/indexada.pcx" "$d/${f}_vuelta.png" || continue
    comprueba sprite_png "$d/$f.rub" "$d/${f}_vuelta.png" "$d/indexada_vuelta.png"
    convierte png2rub "$d/${f}_vuelta.png" "$d/${f}_2.rub" &&
        cmp -s "$d/$f.rub" "$d/${f}_2.rub" || falla "$f: rub2png then png2rub changed the sprite"
    convert "$d/${f}_vuelta.png" -type TrueColorAlpha "PNG32:$d/${f}_32.png" &&
        convierte png2rub "$d/${f}_32.png" "$d/${f}_3.rub" --palette "$d/indexada.pcx" &&
        cmp -s "$d/$f.rub" "$d/${f}_3.rub" || falla "$f: its colours did not match back in 6 bits"
done
# Colours in any shade of the same 6 bits, half-transparent or not; transparent pixels, by
# alpha or by the tRNS colour, as 0.
for f in sprite_rgba sprite_trns; do
    convierte png2rub --palette "$d/indexada.pcx" "$d/$f.png" "$d/$f.rub" &&
        { cmp -s "$d/$f.rub" "$d/$f.esperado" || falla "$f: not the expected indices"; }
done

# Of palette colours alike in 6 bits, the lowest but 0.
convierte png2pcx "$d/duplicados.png" "$d/duplicados.pcx" &&
    convierte png2rub --palette "$d/duplicados.pcx" "$d/sprite_dup.png" "$d/sprite_dup.rub" &&
    { cmp -s "$d/sprite_dup.rub" "$d/sprite_dup.esperado" || falla "sprite_dup: wrong match"; }

# png2pcx --palette: the level's pictures, as RGB, or indexed under other indices, back to
# their own bytes in the palette of brol1.pcx, which the level loads; an indexed picture
# keeps an index whose colour is also a lower one's, which an RGB one cannot.
datos=$bin/../datos
for f in brol1 1de1 2de1 3de1 4de1; do
    convierte pcx2png "$datos/$f.pcx" "$d/$f.png" || continue
    convert "$d/$f.png" -type TrueColor "PNG24:$d/${f}_rgb.png"
    ayuda permuta "$d/$f.png" "$d/${f}_permutada.png"
    for png in "$f.png" "${f}_rgb.png" "${f}_permutada.png"; do
        convierte png2pcx "$d/$png" "$d/$f.pcx" --palette "$datos/brol1.pcx" &&
            { cmp -s "$d/$f.pcx" "$datos/$f.pcx" || falla "$png: not $f.pcx again"; }
    done
done
convert "$d/duplicados.png" -type TrueColor "PNG24:$d/duplicados_rgb.png"
for caso in "duplicados.png|200" "duplicados_rgb.png|0"; do
    IFS='|' read -r png indice <<< "$caso"
    convierte png2pcx "$d/$png" "$d/dup.pcx" --palette "$d/duplicados.pcx" &&
        convierte pcx2png "$d/dup.pcx" "$d/dup.png" &&
        [ "$("$py" -c "from PIL import Image; print(Image.open('$d/dup.png').getpixel((8, 20)))")" = "$indice" ] ||
        falla "$png: a pixel of colour 200, alike colour 0, did not become $indice"
done
# An RGB picture without --palette says, in one line, that its colours were numbered afresh;
# an indexed one says nothing.
convierte png2pcx "$d/rgb.png" "$d/aviso.pcx" &&
    { [ "$(grep -c "warning: $d/rgb.png: .*numbered afresh.*--palette" "$tmp/error")" = 1 ] &&
        [ "$(wc -l < "$tmp/error")" = 1 ] || falla "an RGB png2pcx warned '$(cat "$tmp/error")'"; }
convierte png2pcx "$d/indexada.png" "$d/aviso.pcx" &&
    { [ ! -s "$tmp/error" ] || falla "an indexed png2pcx warned '$(cat "$tmp/error")'"; }

# A picture of the level's converted without --palette: one warning that the level shows it
# in the palette of brol1.pcx, with the command that keeps the level's colours; that command
# gives the level's picture back. The name is the game's, in any case.
mkdir -p "$d/nivel" && cp "$datos/brol1.pcx" "$d/nivel/"
for png in 2de1_rgb.png 2de1.png; do
    convierte png2pcx "$d/$png" "$d/nivel/2DE1.PCX" || continue
    orden="brolconv png2pcx $d/$png $d/nivel/2DE1.PCX --palette $d/nivel/brol1.pcx --nearest"
    { [ "$(wc -l < "$tmp/error")" = 1 ] &&
        grep -q "warning: $d/nivel/2DE1.PCX: the level shows this picture in the palette of brol1.pcx" "$tmp/error" &&
        grep -qF "$orden" "$tmp/error"; } || falla "$png as 2DE1.PCX warned '$(cat "$tmp/error")'"
    convierte ${orden#brolconv } && cmp -s "$d/nivel/2DE1.PCX" "$datos/2de1.pcx" ||
        falla "$png: the warning's command did not give 2de1.pcx"
done

# --nearest: each colour that the palette lacks takes its nearest there, as the test finds it;
# the line says how many pixels moved and the farthest.
ayuda cercanos "$d/cercanos.png" "$d/cercanos.esperado"
convierte png2pcx "$d/cercanos.png" "$d/cercanos.pcx" --palette "$d/indexada.pcx" --nearest &&
    comprueba cercanos_bien "$d/cercanos.pcx" "$d/cercanos.esperado" "$tmp/error"

# Trailing bytes are only warned about.
cp "$d/indexada.pcx" "$d/cola.pcx" && printf 'extra' >> "$d/cola.pcx"
convierte pcx2png "$d/cola.pcx" "$d/cola.png" && grep -q "warning.*cola.pcx.*5 bytes" "$d/error" ||
    falla "trailing bytes in a PCX: no warning"
cp "$d/sprite.rub" "$d/cola.rub" && printf 'xy' >> "$d/cola.rub"
convierte rub2png "$d/cola.rub" "$d/indexada.pcx" "$d/cola.png" &&
    grep -q "warning.*cola.rub.*2 bytes" "$d/error" || falla "trailing bytes in a sprite: no warning"

# Runs brolconv as the tests do, with its peak resident memory printed; above 100 MB it says
# so and gives status 99.
en_poca_memoria() {
    local kb estado
    kb=$(ayuda pico_memoria "$tmp/memoria" "$conv" "$@"); estado=$?
    cat "$tmp/memoria" >&2
    echo "brolconv $1 ${2##*/}: peak resident memory $((kb / 1024)) MB"
    [ "$kb" -lt $((100 * 1024)) ] || { echo "brolconv took $((kb / 1024)) MB, not under 100" >&2; return 99; }
    return "$estado"
}
# Inputs far larger than their format can use are read only as far as it goes: a 2 GB PCX and
# a 2 GB sprite (the rest zeros, sparse) convert as their first bytes do, with a warning.
cp "$d/indexada.pcx" "$d/grande.pcx" && truncate -s 2G "$d/grande.pcx"
cp "$d/sprite.rub" "$d/grande.rub" && truncate -s 2G "$d/grande.rub"
grande=$((2 << 30)) tam_indexada=$(stat -c %s "$d/indexada.pcx")
for caso in "grande.png|indexada_vuelta.png|grande.pcx: $((grande - tam_indexada)) bytes after the palette|pcx2png $d/grande.pcx" \
    "grande_rub.png|sprite_vuelta.png|grande.rub: $((grande - 2 - 23 * 17)) bytes after the sprite|rub2png $d/grande.rub $d/grande.pcx"; do
    IFS='|' read -r salida esperada aviso orden <<< "$caso"
    # shellcheck disable=SC2086  # the command's words
    en_poca_memoria $orden "$d/$salida" 2> "$tmp/error" || falla "$orden: status $?: $(cat "$tmp/error")"
    grep -q "warning: $d/$aviso" "$tmp/error" || falla "$orden: no warning '$aviso': $(cat "$tmp/error")"
    cmp -s "$d/$salida" "$d/$esperada" || falla "$orden: not what the file's first bytes give"
done
rm -f "$d/grande.pcx" "$d/grande.rub"

# --- Refusals: status 1, a message naming the file and what is wrong, the output untouched ---
tam=$(stat -c %s "$d/indexada.pcx")
ayuda recorta "$d/indexada.pcx" "$d/corto.pcx" 100
: > "$d/vacio.pcx"
cp "$d/indexada.png" "$d/png.pcx"
ayuda parchea "$d/indexada.pcx" "$d/bits.pcx" 3=4
ayuda parchea "$d/indexada.pcx" "$d/planos.pcx" 65=3
ayuda parchea "$d/indexada.pcx" "$d/ventana.pcx" 8=127 9=2 10=223 11=1
ayuda parchea "$d/indexada.pcx" "$d/linea.pcx" 66=66 67=1
ayuda parchea "$d/indexada.pcx" "$d/sin_rle.pcx" 2=0
ayuda parchea "$d/indexada.pcx" "$d/varios.pcx" 3=1 65=4
ayuda parchea "$d/indexada.pcx" "$d/marca.pcx" -769=0
# The last line is one value, so its last run's value byte is the last before the palette.
ayuda recorta "$d/indexada.pcx" "$d/sin_valor.pcx" $((tam - 770))
ayuda recorta "$d/indexada.pcx" "$d/sin_paleta.pcx" $((tam - 769))
ayuda recorta "$d/indexada.pcx" "$d/paleta_corta.pcx" $((tam - 1))
ayuda recorta "$d/indexada.pcx" "$d/pixeles_cortos.pcx" 5000
convert "$d/rgb.png" -type TrueColor "PCX:$d/color_real.pcx"
echo "not a picture" > "$d/texto.png"
ayuda recorta "$d/indexada.png" "$d/mitad.png" 9000
printf '\012\012' > "$d/corto.rub"
printf '\001' > "$d/un_byte.rub"
printf '\000\005' > "$d/cero.rub"
printf '\310\003' > "$d/signo.rub"  # 200 wide: a negative width to the game
ayuda recorta "$d/sprite.rub" "$d/sprite_corto.rub" 100

sal=$tmp/salidas/anterior
mkdir -p "$tmp/salidas"
# Each refusal: the words the message must hold ('|' between pieces), then the command; the
# output file is $sal, which must keep its bytes.
rechaza() {
    local esperado=$1; shift
    local mensaje estado pieza piezas
    cp "$d/indexada.pcx" "$sal"
    mensaje=$("${programa:-$conv}" "$@" 2>&1 >/dev/null); estado=$?
    [ "$estado" -eq 1 ] || falla "$*: status $estado, not 1"
    # Sanitizers end with status 1 too.
    [[ "$mensaje" != *Sanitizer* && "$mensaje" != *"runtime error"* ]] || falla "$*: $mensaje"
    IFS='|' read -ra piezas <<< "$esperado"
    for pieza in "${piezas[@]}"; do
        [[ "$mensaje" == *"$pieza"* ]] || falla "$*: message '$mensaje' does not say '$pieza'"
    done
    cmp -s "$sal" "$d/indexada.pcx" || falla "$*: the existing output changed"
    [ "$(ls "$tmp/salidas")" = anterior ] || falla "$*: left $(ls "$tmp/salidas" | tr '\n' ' ')"
}
rechaza "corto.pcx: not a PCX|shorter than the 128-byte header" pcx2png "$d/corto.pcx" "$sal"
rechaza "vacio.pcx: not a PCX|0 bytes" pcx2png "$d/vacio.pcx" "$sal"
rechaza "png.pcx: not a PCX|first byte is 0x89" pcx2png "$d/png.pcx" "$sal"
rechaza "bits.pcx: not a 320 x 200|4 bits per pixel" pcx2png "$d/bits.pcx" "$sal"
rechaza "planos.pcx: not a 320 x 200|3 planes" pcx2png "$d/planos.pcx" "$sal"
rechaza "ventana.pcx: not a 320 x 200|0,0-639,479 is 640 x 480" pcx2png "$d/ventana.pcx" "$sal"
rechaza "linea.pcx: not a 320 x 200|322 bytes per line" pcx2png "$d/linea.pcx" "$sal"
rechaza "sin_rle.pcx: not a 320 x 200|0 as encoding" pcx2png "$d/sin_rle.pcx" "$sal"
rechaza "varios.pcx: not a 320 x 200|1 bits per pixel|4 planes" pcx2png "$d/varios.pcx" "$sal"
rechaza "color_real.pcx: not a 320 x 200|3 planes" pcx2png "$d/color_real.pcx" "$sal"
rechaza "marca.pcx: no palette marker 0x0C" pcx2png "$d/marca.pcx" "$sal"
rechaza "sin_valor.pcx: truncated|pixel data runs 1 byte past" pcx2png "$d/sin_valor.pcx" "$sal"
rechaza "sin_paleta.pcx: truncated|palette" pcx2png "$d/sin_paleta.pcx" "$sal"
rechaza "paleta_corta.pcx: truncated|palette" pcx2png "$d/paleta_corta.pcx" "$sal"
rechaza "pixeles_cortos.pcx: truncated|pixel data" pcx2png "$d/pixeles_cortos.pcx" "$sal"
rechaza "no_hay.pcx: No such file" pcx2png "$d/no_hay.pcx" "$sal"
rechaza "texto.png: not a PNG" png2pcx "$d/texto.png" "$sal"
rechaza "mitad.png: bad PNG" png2pcx "$d/mitad.png" "$sal"
rechaza "ancho.png: 321 x 200, not 320 x 200" png2pcx "$d/ancho.png" "$sal"
rechaza "bajo.png: 320 x 199, not 320 x 200" png2pcx "$d/bajo.png" "$sal"
rechaza "muchos.png: too many colours|(7, 8, 9) at 300,0" png2pcx "$d/muchos.png" "$sal"
rechaza "ancho_sprite.png: 128 x 10 is too large" png2rub "$d/ancho_sprite.png" "$sal"
rechaza "alto_sprite.png: 10 x 128 is too large" png2rub "$d/alto_sprite.png" "$sal"
rechaza "indexada.png: 320 x 200 is too large" png2rub "$d/indexada.png" "$sal" --palette "$d/indexada.pcx"
rechaza "sprite_rgb.png: not an indexed PNG|--palette" png2rub "$d/sprite_rgb.png" "$sal"
rechaza "sprite_fuera.png: colour (12, 200, 3) at 40,17 is not in the palette|indexada.pcx|2 more" \
    png2rub "$d/sprite_fuera.png" "$sal" --palette "$d/indexada.pcx"
rechaza "sprite_cero.png: colour (2, 7, 1) at 3,4 is only colour 0" \
    png2rub "$d/sprite_cero.png" "$sal" --palette "$d/indexada.pcx"
# A picture with pixels of a colour not in the palette, the first at 3,7.
convert "$d/2de1_rgb.png" -fill 'rgb(1,254,3)' -draw 'point 3,7' -draw 'point 300,199' \
    "PNG24:$d/ajena.png"
rechaza "ajena.png: colour (1, 254, 3) at 3,7 is not in the palette|brol1.pcx|1 more" \
    png2pcx "$d/ajena.png" "$sal" --palette "$datos/brol1.pcx"
# Without --nearest the colours off the palette of the picture that --nearest takes are refused.
rechaza "cercanos.png: colour" png2pcx "$d/cercanos.png" "$sal" --palette "$d/indexada.pcx"
rechaza "bits.pcx: not a 320 x 200" png2pcx "$d/2de1.png" "$sal" --palette "$d/bits.pcx"
rechaza "bits.pcx: not a 320 x 200" png2rub "$d/sprite_rgba.png" "$sal" --palette "$d/bits.pcx"
rechaza "texto.png: not a PNG" png2rub "$d/texto.png" "$sal"
rechaza "un_byte.rub: not a sprite|1 byte," rub2png "$d/un_byte.rub" "$d/indexada.pcx" "$sal"
rechaza "cero.rub: not a sprite|0 x 5" rub2png "$d/cero.rub" "$d/indexada.pcx" "$sal"
rechaza "signo.rub: not a sprite|200 x 3" rub2png "$d/signo.rub" "$d/indexada.pcx" "$sal"
rechaza "corto.rub: truncated|102 bytes" rub2png "$d/corto.rub" "$d/indexada.pcx" "$sal"
rechaza "sprite_corto.rub: truncated|393 bytes" rub2png "$d/sprite_corto.rub" "$d/indexada.pcx" "$sal"
rechaza "paleta_corta.pcx: truncated" rub2png "$d/sprite.rub" "$d/paleta_corta.pcx" "$sal"
rechaza "no_hay.rub: No such file" rub2png "$d/no_hay.rub" "$d/indexada.pcx" "$sal"
# A PNG's size is refused from its header, before its pixels are decoded.
ayuda png_enorme "$d/enorme.png" 100000 100000
programa=en_poca_memoria rechaza "enorme.png: 100000 x 100000, not 320 x 200" png2pcx "$d/enorme.png" "$sal"
programa=en_poca_memoria rechaza "enorme.png: 100000 x 100000 is too large" png2rub "$d/enorme.png" "$sal"
# A PNG is read no further than its picture: the image data is refused when it is far larger
# than the picture takes (16 GiB of zeros compressed in 16 MB), and chunks that play no part are
# passed over unread (16 GiB of a sparse file, in 8 chunks). The time limit only stops a hang.
ayuda png_ceros "$d/ceros.png" 16
ayuda png_disperso "$d/indexada.png" "$d/disperso.png" 8
con_plazo() { timeout 20 "$conv" "$@"; }
programa=con_plazo rechaza "ceros.png: bad PNG: more than|of image data, far more than" \
    png2pcx "$d/ceros.png" "$sal"
con_plazo png2pcx "$d/disperso.png" "$tmp/disperso.pcx" 2> "$tmp/error" ||
    falla "png2pcx of a sparse PNG: status $?: $(cat "$tmp/error")"
cmp -s "$tmp/disperso.pcx" "$d/indexada.pcx" || falla "png2pcx of a sparse PNG gave another picture"
rm -f "$d/ceros.png" "$d/disperso.png"
# What is not a regular file is refused at once, whichever input of a command it is: a FIFO
# does not hold the run.
mkfifo "$d/tubo"
declare -A tipos=([/dev/zero]="a character device" [$d/tubo]="a FIFO" [$d]="a directory")
for f in /dev/zero "$d/tubo" "$d"; do
    m="$f: ${tipos[$f]}, not a regular file"
    programa=con_plazo rechaza "$m" pcx2png "$f" "$sal"
    programa=con_plazo rechaza "$m" png2pcx "$f" "$sal"
    programa=con_plazo rechaza "$m" rub2png "$f" "$d/indexada.pcx" "$sal"
    programa=con_plazo rechaza "$m" rub2png "$d/sprite.rub" "$f" "$sal"
    programa=con_plazo rechaza "$m" png2rub "$f" "$sal"
    programa=con_plazo rechaza "$m" png2rub "$d/sprite_rgb.png" "$sal" --palette "$f"
done
# An output that cannot be written is named; nothing is left behind.
rechaza "no_hay/x.png: |No such file" pcx2png "$d/indexada.pcx" "$tmp/salidas/no_hay/x.png"
rechaza "no_hay/x.pcx: |No such file" png2pcx "$d/indexada.png" "$tmp/salidas/no_hay/x.pcx"
rechaza "no_hay/x.png: |No such file" rub2png "$d/sprite.rub" "$d/indexada.pcx" "$tmp/salidas/no_hay/x.png"
# An output that is a link, a FIFO or a device is refused, and what it names is left as it was.
echo "keep me" > "$tmp/objetivo"
ln -s "$tmp/objetivo" "$tmp/enlace.png"
rechaza "enlace.png: cannot write: it is a symbolic link" pcx2png "$d/indexada.pcx" "$tmp/enlace.png"
[ "$(cat "$tmp/objetivo")" = "keep me" ] || falla "a link's target was written"
mkfifo "$tmp/tuberia.pcx"
rechaza "tuberia.pcx: cannot write: it is not a regular file" png2pcx "$d/indexada.png" "$tmp/tuberia.pcx"
[ -p "$tmp/tuberia.pcx" ] || falla "the FIFO was replaced"
if [ "$(id -u)" -eq 0 ] && mknod "$tmp/nulo.png" c 1 3 2>/dev/null; then
    rechaza "nulo.png: cannot write: it is not a regular file" pcx2png "$d/indexada.pcx" "$tmp/nulo.png"
    [ -c "$tmp/nulo.png" ] || falla "the device node was replaced"
fi

# A write that fails part way, on a file size limit, leaves the old output and no temporary file.
# SIGXFSZ is brolconv's to ignore.
limitado() { (ulimit -f 4; exec "$conv" "$@"); }
programa=limitado rechaza "anterior: cannot write" pcx2png "$d/indexada.pcx" "$sal"
programa=limitado rechaza "anterior: cannot write|File too large" png2pcx "$d/indexada.png" "$sal"
programa=limitado rechaza "anterior: cannot write" rub2png "$d/sprite_max.rub" "$d/indexada.pcx" "$sal"

# A good run replaces the output whole and leaves nothing beside it.
cp "$d/indexada.png" "$sal"
convierte pcx2png "$d/indexada.pcx" "$sal" && cmp -s "$sal" "$d/indexada_vuelta.png" ||
    falla "pcx2png over an existing file"
convierte png2pcx "$d/indexada.png" "$sal" && cmp -s "$sal" "$d/indexada.pcx" ||
    falla "png2pcx over an existing file"
[ "$(ls "$tmp/salidas")" = anterior ] || falla "good runs left $(ls "$tmp/salidas" | tr '\n' ' ')"

# --- Usage errors: status 2 ---
uso() {
    local esperado=$1; shift
    local mensaje estado
    mensaje=$("$conv" "$@" 2>&1 >/dev/null); estado=$?
    [ "$estado" -eq 2 ] || falla "brolconv $*: status $estado, not 2"
    [[ "$mensaje" == *"$esperado"* ]] || falla "brolconv $*: message '$mensaje' lacks '$esperado'"
}
uso "no command"
uso "unknown command 'pcx2gif'" pcx2gif a b
uso "png2pcx takes IN.png OUT.pcx [--palette PALETTE.pcx [--nearest]]: 2 file names, not 1" \
    png2pcx "$d/indexada.png"
uso "rub2png takes IN.rub PALETTE.pcx OUT.png: 3 file names, not 2" rub2png "$d/sprite.rub" "$sal"
uso "pcx2png takes IN.pcx OUT.png: 2 file names, not 3" pcx2png a b c
uso "--nearest needs --palette" png2pcx "$d/indexada.png" "$sal" --nearest
uso "--palette needs a PCX file" png2rub "$d/sprite.png" "$sal" --palette
uso "--palette given twice" png2rub "$d/sprite.png" "$sal" --palette a --palette b
uso "--palette needs a PCX file" png2rub "$d/sprite.png" "$sal" --palette ""
uso "unexpected option '--palette'" pcx2png "$d/indexada.pcx" "$sal" --palette a
uso "--palette given twice" png2pcx "$d/indexada.png" "$sal" --palette a --palette b

# Standard output into a pipe that nobody reads is a failed write: status 1, a message.
mensaje=$("$py" -c '
import os, subprocess, sys
lectura, escritura = os.pipe()
os.close(lectura)
sys.exit(subprocess.run(sys.argv[1:], stdout=escritura).returncode)' "$conv" --help 2>&1); estado=$?
[ "$estado" -eq 1 ] && [[ "$mensaje" == *"brolconv: standard output: cannot write: Broken pipe"* ]] ||
    falla "--help into a closed pipe: status $estado, '$mensaje'"

ayuda_texto=$("$conv" --help) || falla "--help: status $?"
for palabra in pcx2png png2pcx rub2png png2rub "--palette" "--nearest" "squared" "low 2 bits" "c >> 2" "status"; do
    [[ "$ayuda_texto" == *"$palabra"* ]] || falla "--help does not mention '$palabra'"
done

termina "brolconv checks"
