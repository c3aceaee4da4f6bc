# Shared by the window tests: start a program in a real window, find it, take screenshots.
set -u
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped (./check runs these under Xvfb)"; exit 77; }
tmp=$(mktemp -d)
# The settings file and the hotkeys' folder are the test's own, not the user's.
export XDG_CONFIG_HOME=$tmp/config XDG_PICTURES_DIR=$tmp/fotos
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL: $*"; fallos=$((fallos + 1)); }

# Starts a program and waits for its window (titled with its name, then what states are on);
# sets pid and ventana.
abre() {
    local nombre=$1; shift
    "$bin/$nombre" "$@" > "$tmp/salida" 2>&1 &
    pid=$!
    ventana=$(timeout 20 xdotool search --sync --onlyvisible --name "^$nombre( - .*)?\$" | head -n 1)
    [ -n "$ventana" ] || { echo "FAIL: no window for $nombre"; exit 1; }
    xdotool windowfocus --sync "$ventana"
}

# The window's picture as a PNG. import waits for a click when it cannot find the window (one
# closing elsewhere on the display can hide it from its search): a failed picture, not a hang.
foto() { timeout 20 import -window "$ventana" "$1"; }

# hasta COMMAND...: runs the command until it succeeds, for 20 s at most, so that a busy host
# has the time to draw or to resize.
hasta() {
    for _ in $(seq 40); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}

# foto_cuando FILE TEST...: screenshots until TEST (a command given FILE last) passes, for 20 s
# at most; the last one stays in FILE.
foto_cuando() { hasta foto_y_prueba "$@"; }
foto_y_prueba() {
    local fichero=$1; shift
    foto "$fichero" && "$@" "$fichero"
}

# Sends a key to the window (through XTEST, as a person would type it).
tecla() {
    xdotool windowfocus --sync "$ventana"
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

# Waits for the program to end and gives its exit status.
espera_fin() {
    local estado
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid"; estado=$?
    pid=
    return $estado
}

# pantalla_con_gestor WxH: an X server of the test's own, of that size, with a window manager
# (fullscreen needs one); DISPLAY points at it from here on, and both go with the test.
pantalla_con_gestor() {
    local fd=$tmp/display
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$fd" > /dev/null 2>&1 &
    xvfb=$!
    trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill $gestor $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
    for _ in $(seq 100); do [ -s "$fd" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$fd")"
    evilwm -fn fixed > /dev/null 2>&1 &
    gestor=$!
    sleep 0.5
}

termina_prueba() {
    [ "$fallos" -eq 0 ] && echo "passed"
    exit $(( fallos > 0 ))
}
