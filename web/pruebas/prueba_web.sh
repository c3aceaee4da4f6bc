#!/usr/bin/env bash
# The web page's tests: builds the page (reusing build/ and build-web/), serves it on a free
# localhost port, runs the Playwright tests in Debian's Chromium, headless, and stops the
# server. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/../.."
source herramientas/comun.sh
source web/comun.sh

compila_web -DBROL_WERROR=ON
instala_dependencias "${paquetes_prueba_web[@]}"
# Debian's npm, unless the node on the PATH brings its own.
command -v npm > /dev/null || instala_dependencias npm
[ -d web/pruebas/node_modules/playwright-core ] ||
    (cd web/pruebas && npm ci --no-audit --no-fund --loglevel=error)

sirve_pagina 0
trap 'kill "$servidor" 2> /dev/null || true' EXIT
node web/pruebas/prueba_web.mjs "http://127.0.0.1:$puerto/" build/bin/efectos
