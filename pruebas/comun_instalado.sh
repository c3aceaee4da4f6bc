# Shared by instalacion.sh and paquete.sh: the checks of an installed tree. Needs `falla` and
# `tmp` defined, and ImageMagick, desktop-file-validate and man.

# comprueba_instalado PREFIX JUEGOS COMPILACION VERSION: the programs under PREFIX (the games
# and efectos in PREFIX/JUEGOS, brolconv in PREFIX/bin) run from / and find their data: what
# they show, play and write is what the build COMPILACION's own programs give with the build's
# data. brol1 reaches the level. Every program tells VERSION; the desktop entries pass
# desktop-file-validate and name installed programs and icons; the icons are PNGs of their
# sizes; the manual pages, in English and in Spanish, render with man without a
# warning and list every option of --help and, for the programs on the PC, every exit status;
# the installed programs speak Spanish from the installed catalogue; the README, the licence
# and the copyright file are there.
comprueba_instalado() {
    local prefijo=$1 juegos=$2 compilacion=$3 version=$4
    local p n dir estado
    printf '2 enter down\n4 enter up\n' > "$tmp/intro.teclas"
    # corre DIR PROGRAM ARGS: the program run from / with no data directory named, its
    # captures or sound into DIR.
    corre() {
        local dir=$1 programa=$2
        shift 2
        mkdir -p "$dir"
        (cd / && exec env -u BROL_DATOS "$programa" "$@" --headless > "$dir/salida" 2>&1)
    }
    for n in instalado compilado; do
        dir=$tmp/$n
        [ $n = instalado ] && p=$prefijo/$juegos || p=$compilacion/bin
        corre "$dir/brol1" "$p/brol1" --keys "$tmp/intro.teclas" --frames 3000 \
            --capture "$dir/brol1" --capture-range 2900:2999
        estado=$?
        [ "$estado" -eq 124 ] || falla "$n brol1: status $estado: $(cat "$dir/brol1/salida")"
        corre "$dir/brol2" "$p/brol2" --frames 200 --capture "$dir/brol2" --capture-range 199:199
        estado=$?
        [ "$estado" -eq 124 ] || falla "$n brol2: status $estado: $(cat "$dir/brol2/salida")"
        corre "$dir/efectos" "$p/efectos" 3 --wav "$dir/efectos/sonido3.wav" ||
            falla "$n efectos: status $?: $(cat "$dir/efectos/salida")"
    done
    for n in brol1 brol2 efectos; do
        diff -r -x salida "$tmp/instalado/$n" "$tmp/compilado/$n" > /dev/null ||
            falla "the installed $n gives other pictures or sound than the build's"
        cmp -s "$tmp/instalado/$n/salida" "$tmp/compilado/$n/salida" ||
            falla "the installed $n prints otherwise than the build's"
    done
    [ -s "$tmp/instalado/efectos/sonido3.wav" ] || falla "efectos wrote no sound"
    # The level: the valley's green is the strongest colour, and it scrolls.
    read -r r g b <<< "$(convert "$tmp/instalado/brol1/002999.png" -resize 1x1\! \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info: 2> /dev/null)"
    [ "${g:-0}" -gt "$((r + 20))" ] && [ "$g" -gt "$((b + 20))" ] ||
        falla "brol1 shows no level after 3000 refreshes (mean colour $r $g $b)"
    cmp -s "$tmp/instalado/brol1/002900.png" "$tmp/instalado/brol1/002999.png" &&
        falla "brol1's level does not scroll"
    (cd / && "$prefijo/bin/brolconv" pcx2png "$prefijo/share/brol/datos/pres2.pcx" "$tmp/i.png" &&
        "$compilacion/bin/brolconv" pcx2png "$compilacion/datos/pres2.pcx" "$tmp/c.png") &&
        cmp -s "$tmp/i.png" "$tmp/c.png" || falla "the installed brolconv converts otherwise"

    for p in "$juegos/brol1" "$juegos/brol2" "$juegos/efectos" bin/brolconv; do
        n=${p##*/}
        [ "$("$prefijo/$p" --version 2>&1)" = "$n $version" ] ||
            falla "$p --version says '$("$prefijo/$p" --version 2>&1)'"
    done

    local entradas
    entradas=$(cd "$prefijo/share/applications" && ls)
    [ "$entradas" = "$(printf 'brol1.desktop\nbrol2.desktop')" ] || falla "desktop entries: $entradas"
    for n in brol1 brol2; do
        local entrada=$prefijo/share/applications/$n.desktop mensaje
        mensaje=$(desktop-file-validate "$entrada" 2>&1) || falla "$n.desktop: $mensaje"
        grep -qx "Exec=$n" "$entrada" && [ -x "$prefijo/$juegos/$n" ] || falla "$n.desktop runs no $n"
        grep -qx "Icon=$n" "$entrada" || falla "$n.desktop has no icon $n"
        grep -q "^Categories=Game;" "$entrada" || falla "$n.desktop is not in the Game category"
        for tam in 16 32 48 64 128 256; do
            local icono=$prefijo/share/icons/hicolor/${tam}x$tam/apps/$n.png
            [ "$(identify -format '%m %w %h' "$icono" 2>&1)" = "PNG $tam $tam" ] ||
                falla "$icono: $(identify -format '%m %w %h' "$icono" 2>&1)"
        done
    done

    # The Spanish of a text, from the installed catalogue; English where it has none.
    local catalogo=$prefijo/share/locale/es/LC_MESSAGES/brol.mo rechazo
    en_castellano() { TEXTDOMAINDIR=$prefijo/share/locale LC_ALL=C.UTF-8 LANGUAGE=es gettext -d brol -- "$1"; }
    [ -s "$catalogo" ] && [ "$(en_castellano 'EXIT STATUS')" != 'EXIT STATUS' ] ||
        falla "no Spanish catalogue in $catalogo"
    # Its standard error is no terminal: with a display it would show the refusal in a box too,
    # which waits for a click.
    rechazo=$(cd / && env LC_ALL=C.UTF-8 LANGUAGE=es "$prefijo/$juegos/brol1" --no-dialogs \
        --scale=x 2>&1)
    [[ "$rechazo" == *"$(en_castellano ' is not a number from ')"* ]] ||
        falla "the installed brol1 refuses in Spanish with: $rechazo"

    for p in man6/brol1.6 man6/brol2.6 man6/efectos.6 man1/brolconv.1 es/man6/brol1.6 \
             es/man6/brol2.6 es/man6/efectos.6 es/man1/brolconv.1; do
        local pagina=$prefijo/share/man/$p.gz texto avisos opcion traduce=echo idioma=en
        [[ "$p" == es/* ]] && traduce=en_castellano idioma=es
        n=${p##*/}
        n=${n%.*}
        texto=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$pagina" 2> "$tmp/avisos")
        avisos=$(cat "$tmp/avisos")
        [ -z "$avisos" ] || falla "man $p: $avisos"
        grep -Eq "^ +$n +- " <<< "$texto" || falla "man $p has no name line"
        # Every option and command that --help lists, in the page.
        while read -r opcion; do
            [[ "$texto" == *"$opcion"* ]] || falla "man $p lacks $opcion"
        done < <(env LC_ALL=C.UTF-8 LANGUAGE=$idioma \
            "$prefijo/$([ "$n" = brolconv ] && echo bin || echo "$juegos")/$n" --help |
            sed -n 's/^  \([a-z0-9-]\{3,\}\).*/\1/p')
        # Every status a run on the PC ends with, each with what it means.
        [ "$n" = brolconv ] && continue
        local estados
        estados=$(sed -n "/^$($traduce 'EXIT STATUS')/,/^[A-Z]/s/^ \{7\}\([0-9]\{1,3\}\) .*/\1/p" <<< "$texto" | tr '\n' ' ')
        [ "$estados" = "0 1 2 3 124 130 143 " ] || falla "man $p gives the exit statuses $estados"
        # Every key the settings file has, in its section.
        local ajustes clave
        ajustes=$(sed -n "/^$($traduce SETTINGS)/,/^[A-Z]/p" <<< "$texto")
        while read -r clave; do
            grep -Eq "^ {7}$clave( |\$)" <<< "$ajustes" || falla "man $p lacks the setting $clave"
        done < <("$prefijo/$juegos/$n" --print-config | sed -n 's/^\([a-z-]*\) =.*/\1/p' |
            grep -v '^$' | sort -u)
    done

    local doc=$prefijo/share/doc/brol
    for n in README.md LICENSE copyright; do [ -s "$doc/$n" ] || falla "no $doc/$n"; done
    grep -q "^License: Expat" "$doc/copyright" && grep -q "MIT licence" "$doc/copyright" &&
        grep -q "^ Permission is hereby granted" "$doc/copyright" ||
        falla "the copyright file does not give the MIT licence"
}
