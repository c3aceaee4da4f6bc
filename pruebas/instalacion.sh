#!/usr/bin/env bash
# cmake --install into a temporary prefix, the prefix then moved elsewhere: the installed tree
# is complete and its programs, run from /, find their data where it now is.
# Usage: instalacion.sh BUILD VERSION
source "$(dirname "$0")/comun.sh"
compilacion=$(cd "$1" && pwd)
version=$2
source "$(dirname "$0")/comun_instalado.sh"

cmake --install "$compilacion" --prefix "$tmp/prefijo" > "$tmp/instalacion.log" 2>&1 ||
    { cat "$tmp/instalacion.log"; exit 1; }
mkdir "$tmp/otro"
mv "$tmp/prefijo" "$tmp/otro/sitio"
comprueba_instalado "$tmp/otro/sitio" bin "$compilacion" "$version"

termina "install checks"
