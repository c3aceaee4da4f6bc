#!/usr/bin/env bash
# The text screen drawn through the DAC: letters show, and a fade of the DAC darkens them.
source "$(dirname "$0")/comun.sh"

# Pixels brighter than half grey, in a screenshot.
claros() { convert "$1" -colorspace Gray -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:; }

abre funde_texto --scale 2
# The letters show once the window is mapped and drawn, which a busy host can delay.
for _ in $(seq 50); do
    foto "$tmp/antes.png"
    antes=$(claros "$tmp/antes.png")
    [ "$antes" -gt 20000 ] && break
    sleep 0.2
done
[ "$antes" -gt 20000 ] || falla "only $antes bright pixels before the fade"
tecla Return
sleep 2.5  # 64 retraces are under a second
foto "$tmp/despues.png"
despues=$(claros "$tmp/despues.png")
maximo=$(convert "$tmp/despues.png" -format '%[fx:int(maxima*255)]' info:)
[ "$despues" -eq 0 ] || falla "$despues pixels still bright after the fade"
[ "$maximo" -le 8 ] || falla "the brightest pixel after the fade is $maximo of 255"
tecla Return
espera_fin || falla "exit status $?"
termina_prueba
