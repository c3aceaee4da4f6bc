# Shared by the commands (./play, ./check, ./bench, ./sirve) and the scripts they run: install
# what is missing, configure and build.

# Debian packages by what needs them; each command installs the groups that it uses.
# Building the programs and tools and playing in a window (./play):
paquetes_programas=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libdeflate-dev libgif-dev
                    console-setup-linux)
# The tests (./check): GoogleTest, an X server and xdotool for the window tests, a small window
# manager for fullscreen, ImageMagick, and Debian's Python with PIL for the image checks.
paquetes_pruebas=(libgtest-dev xvfb xdotool evilwm imagemagick python3 python3-pil)
# The benchmarks (./bench; ./check builds them too): Google Benchmark, SDL_image as a peer,
# GNU time and an X server for the window's figures.
paquetes_rendimiento=(libbenchmark-dev libsdl2-image-dev time xvfb)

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

# compila DIR [CMAKE OPTIONS...]: configures DIR the first time, and again when an option
# -DNAME=VALUE differs from what DIR has; then builds what changed.
compila() {
    local dir=$1; shift
    local configura=no opcion nombre
    [ -f "$dir/CMakeCache.txt" ] || configura=yes
    for opcion in "$@"; do
        [[ "$opcion" == -D*=* ]] || continue
        nombre=${opcion%%=*}
        [ "$(sed -n "s/^${nombre#-D}:[A-Z]*=//p" "$dir/CMakeCache.txt" 2>/dev/null)" = "${opcion#*=}" ] ||
            configura=yes
    done
    if [ $configura = yes ]; then
        mkdir -p "$dir"
        cmake -S . -B "$dir" "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
    fi
    cmake --build "$dir" -j "$(nproc)" -- --no-print-directory -s | grep -v '^\[' || true
    [ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
}

# compila_programas: build/ for the commands that need only the programs and tools (./play,
# ./sirve, muestras.sh). Made afresh it leaves out the tests and benchmarks, whose packages
# only ./check and ./bench install; once configured it is built as it is.
compila_programas() {
    if [ -f build/CMakeCache.txt ]; then
        compila build
    else
        compila build -DBROL_PRUEBAS=OFF -DBROL_BENCHMARKS=OFF
    fi
}
