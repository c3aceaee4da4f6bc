#!/usr/bin/env bash
# The web page's tests: builds the page (reusing build/ and build-web/), serves it on a free
# localhost port, runs the Playwright tests in Debian's Chromium, headless, once drawing with
# WebGL and once with the 2D canvas, and stops the server. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/../.."
source herramientas/comun.sh
source web/comun.sh

compila_web -DBROL_WERROR=ON
prepara_playwright

sirve_pagina 0
trap 'kill "$servidor" 2> /dev/null || true' EXIT
# Each way of drawing in turn, whatever this machine's renderer.
estado=0
for via in 2d webgl; do
    VIA=$via node web/pruebas/prueba_web.mjs "http://127.0.0.1:$puerto/" build/bin/efectos || estado=1
done
exit $estado
