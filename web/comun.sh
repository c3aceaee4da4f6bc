# Shared by ./sirve and web/pruebas/prueba_web.sh: build the web page and serve it on this machine.
# Needs herramientas/comun.sh sourced first, and the project's root as the working directory.

# Debian packages for the web build and its server (./sirve): Emscripten, the node-acorn that
# its optimiser needs, Debian's Python, with PIL for drawing the page's icons, and brotli for
# the files' compressed copies (gzip is always there).
paquetes_web=(emscripten node-acorn python3 python3-pil brotli)
# For the page's tests (./check): Debian's Chromium, which Playwright drives.
paquetes_prueba_web=(chromium)

# compila_web [-DNAME=VALUE...]: the native build first (the web build takes its font and data
# files), then the web build in build-web/, whose folder pagina/ is the whole page, configured
# again when an option given differs from what it has.
compila_web() {
    instala_dependencias "${paquetes_programas[@]}" "${paquetes_web[@]}"
    compila_programas
    # Emscripten's JS optimiser needs node-acorn, which Debian keeps where its own node looks
    # but another node on the PATH may not.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    if [ ! -f build-web/CMakeCache.txt ]; then
        mkdir -p build-web
        emcmake cmake -S . -B build-web -DBROL_WEB=ON -DCMAKE_BUILD_TYPE=Release "$@" \
            > build-web/configure.log 2>&1 || { cat build-web/configure.log; exit 1; }
    fi
    [ $# -eq 0 ] || configura build-web "$@"
    cmake --build build-web -j "$(nproc)" -- --no-print-directory -s | { grep -v '^\[' || true; }
    [ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
}

# prepara_playwright: Debian's Chromium, and Playwright from npm in web/pruebas/ (with Debian's
# npm, unless the node on the PATH brings its own), for the page's tests and figures.
prepara_playwright() {
    instala_dependencias "${paquetes_prueba_web[@]}"
    command -v npm > /dev/null || instala_dependencias npm
    [ -d web/pruebas/node_modules/playwright-core ] ||
        (cd web/pruebas && npm ci --no-audit --no-fund --loglevel=error)
}

# The server runs on Debian's own Python (the python3 package), not on whichever python3
# comes first on the PATH.
python_debian=/usr/bin/python3

# sirve_pagina PORT: serves build-web/pagina at 127.0.0.1:PORT (0: a free port) in the
# background, as plain static files (web/servidor.py); sets servidor to the server's pid and
# puerto to its port.
sirve_pagina() {
    local registro=build-web/servidor.log
    [ -x "$python_debian" ] || { echo "no $python_debian: apt-get install python3"; return 1; }
    "$python_debian" web/servidor.py build-web/pagina "$1" > "$registro" 2>&1 &
    servidor=$!
    puerto=
    for _ in $(seq 100); do
        puerto=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$registro")
        [ -n "$puerto" ] && return 0
        kill -0 "$servidor" 2> /dev/null || break
        sleep 0.1
    done
    cat "$registro"
    kill "$servidor" 2> /dev/null || true
    return 1
}
