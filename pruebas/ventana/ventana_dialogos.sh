#!/usr/bin/env bash
# A refused window start with no terminal on standard error (launched from a menu): the
# refusal shows in a message box, titled "PROGRAM: cannot start", as well as on standard
# error, and the run waits for it to be closed, then ends with status 2; in Spanish with
# LANGUAGE=es, title and text. BROL_SIN_DIALOGOS=1, --no-dialogs and --headless keep it to
# standard error.
source "$(dirname "$0")/comun.sh"
unset BROL_SIN_DIALOGOS
mkdir -p "$XDG_CONFIG_HOME/brol"
printf 'scale = 2\ncolour = red\n' > "$XDG_CONFIG_HOME/brol/brol.conf"
mensaje="brol1: $XDG_CONFIG_HOME/brol/brol.conf:2: unknown setting 'colour' (see brol1 --help)"
# The box's window by its title (its name is UTF-8, which xdotool's search does not read).
titulo="brol1: cannot start"
caja_abierta() {
    caja=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$titulo\".*/\1/p" | head -n 1)
    [ -n "$caja" ]
}

"$bin/brol1" > /dev/null 2> "$tmp/error" &
pid=$!
if hasta caja_abierta; then
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || falla "the run ended with its message box open"
    "$(dirname "$0")/cierra_ventana.py" "$((caja))"
else
    falla "a bad settings file showed no message box"
fi
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && falla "the run went on past its message box" && kill -9 "$pid"
wait "$pid"
estado=$?
pid=
[ "$estado" -eq 2 ] || falla "status $estado, not 2"
[ "$(cat "$tmp/error")" = "$mensaje" ] || falla "standard error has '$(cat "$tmp/error")'"

# In Spanish: the box's title and the message from the build's catalogue.
en_castellano() { TEXTDOMAINDIR=$bin/../locale LANGUAGE=es gettext -d brol -- "$1"; }
titulo="brol1$(en_castellano ': cannot start')"
[ "$titulo" != "brol1: cannot start" ] || falla "the catalogue has no Spanish title for the box"
LANGUAGE=es "$bin/brol1" > /dev/null 2> "$tmp/error" &
pid=$!
if hasta caja_abierta; then
    "$(dirname "$0")/cierra_ventana.py" "$((caja))"
else
    falla "in Spanish no message box titled '$titulo'"
fi
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && falla "the Spanish run went on past its message box" && kill -9 "$pid"
wait "$pid"
pid=
grep -qF -- "$(en_castellano 'unknown setting ')'colour'" "$tmp/error" ||
    falla "in Spanish standard error has '$(cat "$tmp/error")'"

# Each way of saying no: at once, on standard error only.
for caso in "BROL_SIN_DIALOGOS=1|" "BROL_SIN_DIALOGOS=|--no-dialogs" "BROL_SIN_DIALOGOS=|--headless"; do
    IFS='|' read -r variable opcion <<< "$caso"
    env "$variable" timeout 10 "$bin/brol1" $opcion > /dev/null 2> "$tmp/error"
    estado=$?
    [ "$estado" -eq 2 ] && [ "$(cat "$tmp/error")" = "$mensaje" ] ||
        falla "$variable $opcion: status $estado, '$(cat "$tmp/error")'"
done
termina_prueba
