# Shared by ./play, ./check and ./bench: install what the build needs, configure and build.

# Debian packages the build, the tests, the window and the web page need.
paquetes=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libdeflate-dev libgif-dev console-setup-linux
          libgtest-dev libbenchmark-dev libsdl2-image-dev xvfb xdotool imagemagick python3-pil time
          emscripten node-acorn chromium)

instala_dependencias() {
    local faltan=()
    for p in "${paquetes[@]}"; do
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

# compila DIR [CMAKE OPTIONS...]: configures DIR once, then builds what changed.
compila() {
    local dir=$1; shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        mkdir -p "$dir"
        cmake -S . -B "$dir" "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
    fi
    cmake --build "$dir" -j "$(nproc)" -- --no-print-directory -s | grep -v '^\[' || true
    [ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
}
