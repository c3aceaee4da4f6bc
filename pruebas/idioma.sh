#!/usr/bin/env bash
# The host's texts in the player's language: a refused start (a bad option value, a data
# directory that cannot be entered) and --help in Spanish or in English as LANGUAGE, LC_ALL,
# LC_MESSAGES and LANG choose, in gettext's order, with the Spanish locale generated (from the
# locales' sources, with localedef) and without it; the texts expected are read from the
# build's catalogue with gettext(1). The program's own output, its captures and its exit
# status do not change with the language.
# Usage: idioma.sh BIN LOCALE
source "$(dirname "$0")/comun.sh"
bin=$(cd "$1" && pwd)
catalogos=$(cd "$2" && pwd)

# The locales a machine may lack, made here: LOCPATH points at them.
loc="$tmp/locales"
mkdir -p "$loc"
for l in es_ES en_US; do
    localedef -i $l -f UTF-8 "$loc/$l.UTF-8" > "$tmp/localedef" 2>&1 ||
        { falla "localedef $l: $(cat "$tmp/localedef")"; termina "language tests"; }
done

# en_castellano MSGID: its Spanish translation in the catalogue, by gettext(1).
en_castellano() { TEXTDOMAINDIR=$catalogos LC_ALL=C.UTF-8 LANGUAGE=es gettext -d brol -e -- "$1"; }
# corre VARIABLES... -- PROGRAM OPTIONS...: the program in an environment of those variables alone.
corre() {
    local variables=()
    while [ "$1" != -- ]; do variables+=("$1"); shift; done
    shift
    env -i PATH="$PATH" "${variables[@]}" "$@"
}

# A text of each message checked, and each language's: a catalogue that gives back the
# English would pass every row, so each must differ.
textos=(' is not a number from ' ': cannot enter ' 'this help'
        'Keys of the window, which the host takes and the program never sees:\n')
for t in "${textos[@]}"; do
    [ "$(en_castellano "$t")" != "$(printf "$t")" ] || falla "the catalogue has no Spanish for '$t'"
done

# NAME|LANGUAGE EXPECTED|VARIABLES ('-' for none; LOCPATH=L for the locales made here)
casos=(
    "LANG Spanish, its locale missing|es|LANG=es_ES.UTF-8"
    "LANG Spanish, its locale made|es|LOCPATH=L LANG=es_ES.UTF-8"
    "LC_MESSAGES Spanish over LANG|es|LOCPATH=L LC_MESSAGES=es_ES.UTF-8 LANG=en_US.UTF-8"
    "LC_ALL Spanish over LC_MESSAGES|es|LOCPATH=L LC_ALL=es_ES.UTF-8 LC_MESSAGES=en_US.UTF-8"
    "LANGUAGE over LANG|es|LANGUAGE=es LANG=en_US.UTF-8"
    "LANGUAGE over LANG, its locale made|es|LOCPATH=L LANGUAGE=es LANG=en_US.UTF-8"
    "LANG English, its locale missing|en|LANG=en_US.UTF-8"
    "LANG English, its locale made|en|LOCPATH=L LANG=en_US.UTF-8"
    "LC_ALL English over LANG|en|LOCPATH=L LC_ALL=en_US.UTF-8 LANG=es_ES.UTF-8"
    "nothing set|en|-"
    "LC_ALL=C, in which LANGUAGE counts for nothing|en|LC_ALL=C LANGUAGE=es"
)
for caso in "${casos[@]}"; do
    IFS='|' read -r nombre idioma variables <<< "$caso"
    [ "$variables" = - ] && variables=
    read -r -a vars <<< "${variables//LOCPATH=L/LOCPATH=$loc}"
    declare -A esperado=()
    for t in "${textos[@]}"; do
        if [ "$idioma" = es ]; then esperado[$t]=$(en_castellano "$t"); else esperado[$t]=$(printf "$t"); fi
    done

    corre "${vars[@]}" -- "$bin/brol1" --headless --scale=x > /dev/null 2> "$tmp/err"
    estado=$?
    [ $estado -eq 2 ] || falla "$nombre: a bad option value gave status $estado, not 2"
    grep -qF -- "${esperado[' is not a number from ']}" "$tmp/err" ||
        falla "$nombre: a bad option value said: $(cat "$tmp/err")"
    corre "${vars[@]}" -- "$bin/brol1" --headless --data "$tmp/ninguno" > /dev/null 2> "$tmp/err"
    estado=$?
    [ $estado -eq 2 ] || falla "$nombre: a missing data directory gave status $estado, not 2"
    grep -qF -- "--data${esperado[': cannot enter ']}$tmp/ninguno" "$tmp/err" ||
        falla "$nombre: a missing data directory said: $(cat "$tmp/err")"
    corre "${vars[@]}" -- "$bin/brol2" --help > "$tmp/ayuda"
    grep -qF -- "${esperado['this help']}" "$tmp/ayuda" &&
        grep -qxF -- "${esperado['Keys of the window, which the host takes and the program never sees:\n']}" "$tmp/ayuda" ||
        falla "$nombre: --help is not in its language: $(head -n 3 "$tmp/ayuda")"
done

# The same run in each language: the same output, captures and status; the settings printed
# differ in their comments alone.
printf '2 enter down\n4 enter up\n' > "$tmp/intro.teclas"
for idioma in es_ES en_US; do
    mkdir "$tmp/$idioma"
    corre LOCPATH="$loc" LANG=$idioma.UTF-8 -- "$bin/brol2" --headless --frames 200 \
        --keys "$tmp/intro.teclas" --capture "$tmp/$idioma" > "$tmp/$idioma.salida" 2>&1
    echo $? >> "$tmp/$idioma.salida"
    corre LOCPATH="$loc" LANG=$idioma.UTF-8 -- "$bin/brol2" --print-config > "$tmp/$idioma.ajustes"
done
cmp -s "$tmp/es_ES.salida" "$tmp/en_US.salida" || falla "a run's output differs by the language"
diff -r "$tmp/es_ES" "$tmp/en_US" > /dev/null || falla "a run's captures differ by the language"
[ -n "$(ls "$tmp/es_ES")" ] || falla "the run captured nothing"
cmp -s "$tmp/es_ES.ajustes" "$tmp/en_US.ajustes" && falla "--print-config's comments are not translated"
cmp -s <(grep -v '^#' "$tmp/es_ES.ajustes") <(grep -v '^#' "$tmp/en_US.ajustes") ||
    falla "--print-config's settings differ by the language"

termina "language tests"
