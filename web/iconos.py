#!/usr/bin/python3
"""The page's icons from the game's art: the ship's sprite, as a PNG from brolconv rub2png,
blown up sharp (whole multiples, nearest neighbour) in the middle of a square of night sky.

Usage: iconos.py SPRITE.png FOLDER SIZE...   (writes FOLDER/icono-SIZE.png for each SIZE)
"""
import os
import sys

from PIL import Image

CIELO = (24, 28, 58)


def icono(nave, lado):
    veces = max(1, int(lado * 0.8) // max(nave.size))
    grande = nave.resize((nave.width * veces, nave.height * veces), Image.NEAREST)
    cuadro = Image.new('RGBA', (lado, lado), CIELO + (255,))
    cuadro.alpha_composite(grande, ((lado - grande.width) // 2, (lado - grande.height) // 2))
    return cuadro.convert('RGB')


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    nave = Image.open(sys.argv[1]).convert('RGBA')
    for lado in map(int, sys.argv[3:]):
        destino = os.path.join(sys.argv[2], f'icono-{lado}.png')
        icono(nave, lado).save(destino + '.tmp', 'PNG', optimize=True)
        os.replace(destino + '.tmp', destino)
