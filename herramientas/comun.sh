# Shared by the commands (./play, ./check, ./bench, ./sirve) and the scripts they run: install
# what is missing, configure and build.

# Debian packages by what needs them; each command installs the groups that it uses.
# Building the programs and tools and playing in a window (./play), with gettext for the
# catalogues of the host's texts:
paquetes_programas=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libdeflate-dev
                    console-setup-linux gettext)
# The tests (./check): GoogleTest, an X server and xdotool for the window tests, a small window
# manager for fullscreen, ImageMagick, Debian's Python with PIL for the image checks and Xlib to
# press a window's close button, giflib to read recordings back and compare their coding,
# clang with its libFuzzer and sanitizer runtimes for the fuzz targets, OpenGL with Mesa's
# software renderer for the GPU presenter's tests under Xvfb, Debian's node for the page's
# pacer, the locales' sources, from which the language tests make the Spanish locale, and
# binaryen for the check of the page's asyncify list on a small module.
paquetes_pruebas=(libgtest-dev xvfb xdotool evilwm imagemagick python3 python3-pil python3-xlib
                  libgif-dev clang libclang-rt-dev libgl1 libglx-mesa0 libgl1-mesa-dri nodejs
                  locales binaryen)
# The benchmarks (./bench; ./check builds them too): Google Benchmark, SDL_image as a peer,
# GNU time, an X server and a window manager for the window's figures, and XTEST to press keys
# for the time from a key to the window.
paquetes_rendimiento=(libbenchmark-dev libsdl2-image-dev time xvfb openbox libxtst-dev)
# The Debian package (./paquete): Debian's build flags and dpkg-shlibdeps, and file, with
# which CPack finds the programs whose libraries make the dependencies.
paquetes_paquete=(dpkg-dev file)
# The checks of the install and of the package (./check): the desktop entries' validator,
# man for the manual pages, and lintian.
paquetes_prueba_paquete=(desktop-file-utils man-db lintian)

# instala_dependencias PACKAGE...: installs those that are missing.
instala_dependencias() {
    local faltan=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
    done
    [ ${#faltan[@]} -eq 0 ] && return 0
    echo "Installing: ${faltan[*]}"
    local sudo=
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root to install: apt-get install ${faltan[*]}"; exit 1; }
        sudo=sudo
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}" > /dev/null
}

# configura DIR [CMAKE OPTIONS...]: configures DIR the first time, and again when an option
# -DNAME=VALUE differs from what DIR has.
configura() {
    local dir=$1; shift
    local hace_falta=no opcion nombre
    [ -f "$dir/CMakeCache.txt" ] || hace_falta=yes
    for opcion in "$@"; do
        [[ "$opcion" == -D*=* ]] || continue
        nombre=${opcion%%=*}
        [ "$(sed -n "s/^${nombre#-D}:[A-Z]*=//p" "$dir/CMakeCache.txt" 2>/dev/null)" = "${opcion#*=}" ] ||
            hace_falta=yes
    done
    if [ $hace_falta = yes ]; then
        mkdir -p "$dir"
        cmake -S . -B "$dir" "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
    fi
}

# construye DIR [TARGET...]: builds what changed in DIR, of the targets named or of all.
construye() {
    local dir=$1; shift
    local objetivos=()
    [ $# -eq 0 ] || objetivos=(--target "$@")
    cmake --build "$dir" -j "$(nproc)" "${objetivos[@]}" -- --no-print-directory -s |
        grep -v '^\[' || true
    [ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
}

# compila DIR [-DNAME=VALUE...] [TARGET...]: configures DIR if need be, then builds what
# changed, of the targets named or of all.
compila() {
    local dir=$1; shift
    local opciones=() objetivos=() a
    for a in "$@"; do
        if [[ "$a" == -D*=* ]]; then opciones+=("$a"); else objetivos+=("$a"); fi
    done
    configura "$dir" "${opciones[@]}"
    construye "$dir" "${objetivos[@]}"
}

# objetivos_fuzz DIR: the fuzz targets of a build configured with BROL_FUZZ, one a line.
objetivos_fuzz() {
    cmake --build "$1" --target help | sed -n 's/^\.\.\. \(fuzz_[A-Za-z0-9_]*\)$/\1/p'
}

# compila_programas [TARGET...]: build/ for the commands that need only the programs and tools
# (./play, ./sirve, muestras.sh), of it the targets named or all. Made afresh it leaves out the
# tests and benchmarks, whose packages only ./check and ./bench install; once configured it is
# built as it is.
compila_programas() {
    if [ -f build/CMakeCache.txt ]; then
        compila build "$@"
    else
        compila build -DBROL_PRUEBAS=OFF -DBROL_BENCHMARKS=OFF "$@"
    fi
}
