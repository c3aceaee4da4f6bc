#!/usr/bin/env bash
# The page's module's list for asyncify (pc/web/asincronia.py) on a small module: it names
# every function that can wait and no other, asyncify given it passes the check, and the check
# fails on a list that leaves out any one of them, names a function the module lacks, or
# lacks one asyncify instrumented.
set -u
script=$1
modulo=$(dirname "$0")/asincronia.wat
for programa in /usr/bin/python3 /usr/bin/wasm-as /usr/bin/wasm-opt /usr/bin/wasm-dis; do
    [ -x "$programa" ] || { echo "FAIL: no $programa: apt-get install python3 binaryen"; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fallos=0
falla() { echo "FAIL: $*"; fallos=$((fallos + 1)); }
lista() { /usr/bin/python3 "$script" lista "$@"; }
comprueba() { /usr/bin/python3 "$script" comprueba "$@"; }
# asincroniza LIST: the module through asyncify, as emcc runs it, given LIST.
asincroniza() {
    /usr/bin/wasm-opt "$dir/m.wasm" -g --asyncify \
        '--pass-arg=asyncify-imports@env.invoke_*,env.emscripten_sleep' \
        "--pass-arg=asyncify-onlylist@$(paste -sd, "$1")" -o "$dir/a.wasm" 2> /dev/null
}

/usr/bin/wasm-as -g "$modulo" -o "$dir/m.wasm" || exit 1
lista "$dir/m.wasm" "$dir/lista" || exit 1
funciones=$(sed -n 's/^ (func \$\([^ ]*\) .*/\1/p' "$modulo")
for f in $funciones; do
    nombrada=no
    while IFS= read -r patron; do
        # shellcheck disable=SC2053  # the pattern's '*' is a wildcard, as for binaryen
        [[ $f == $patron ]] && nombrada=si
    done < "$dir/lista"
    case $f:$nombrada in
        espera_*:no) falla "$f can wait but the list leaves it out" ;;
        no_espera_*:si) falla "$f cannot wait but the list names it" ;;
    esac
done

asincroniza "$dir/lista" || exit 1
comprueba "$dir/a.wasm" "$dir/lista" || falla "the check refuses asyncify given the list"
{ [ -f "$dir/a.wasm" ] && /usr/bin/wasm-opt "$dir/a.wasm" -o /dev/null 2> /dev/null; } ||
    falla "the checked module is not valid"
/usr/bin/wasm-dis "$dir/a.wasm" | grep -q espera_ && falla "the checked module kept its names"

# espera_NAME left out: the check must name it and remove the module.
for f in $funciones; do
    [[ $f == espera_* ]] || continue
    lista "$dir/m.wasm" "$dir/corta" --sin "$f" || { falla "no list without $f"; continue; }
    asincroniza "$dir/corta" || exit 1
    comprueba "$dir/a.wasm" "$dir/corta" 2>&1 | grep -qxF "  $f can wait but is not instrumented" ||
        falla "the check lets $f be left out"
    [ -f "$dir/a.wasm" ] && falla "the module left out $f and stayed"
done
# A name the module lacks; a function asyncify instrumented that the list lacks.
{ cat "$dir/lista"; echo no_existe; } > "$dir/larga"
asincroniza "$dir/larga" || exit 1
comprueba "$dir/a.wasm" "$dir/larga" 2>&1 | grep -qxF "  no_existe of $dir/larga is not in the module" ||
    falla "the check takes a name the module lacks"
asincroniza "$dir/lista" || exit 1
grep -vx espera_directa "$dir/lista" > "$dir/corta"
comprueba "$dir/a.wasm" "$dir/corta" 2>&1 |
    grep -qxF "  espera_directa is instrumented but not listed" ||
    falla "the check takes a function instrumented but not listed"

# A module that cannot wait gives no list.
cat > "$dir/n.wat" << 'FIN'
(module (import "env" "emscripten_sleep" (func $emscripten_sleep (param i32))) (func $f))
FIN
/usr/bin/wasm-as -g "$dir/n.wat" -o "$dir/n.wasm" || exit 1
lista "$dir/n.wasm" "$dir/nada" 2>&1 | grep -q "no function of .* calls emscripten_sleep" ||
    falla "a list for a module where nothing waits"

# An invoke_ wrapper's constant index whose function is not of its signature: the table read
# wrong, or a call that traps.
cat > "$dir/t.wat" << 'FIN'
(module (import "env" "emscripten_sleep" (func $emscripten_sleep (param i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (table 2 2 funcref) (elem (i32.const 1) $g)
 (func $g (result i32) (call $emscripten_sleep (i32.const 0)) (i32.const 0))
 (func $f (call $invoke_vi (i32.const 1) (i32.const 0))))
FIN
/usr/bin/wasm-as -g "$dir/t.wat" -o "$dir/t.wasm" || exit 1
lista "$dir/t.wasm" "$dir/tabla" 2>&1 | grep -q "table index 1, whose function is not of its" ||
    falla "a list for a module whose table the wrapper's index does not fit"

[ "$fallos" -eq 0 ] && echo "asincronia: ok"
exit $((fallos > 0))
