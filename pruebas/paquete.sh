#!/usr/bin/env bash
# The Debian package that ./paquete makes: its dependencies (printed), its control files (no
# maintainer script: Debian's triggers see to the desktop entries and icons), its files owned
# by root; unpacked into a temporary root, its programs run from there and find their data
# (comprueba_instalado); lintian finds no error (its other tags are printed).
# Usage: paquete.sh FILE.deb BUILD (the build it was made from)
source "$(dirname "$0")/comun.sh"
deb=$(realpath "$1")
compilacion=$(cd "$2" && pwd)
source "$(dirname "$0")/comun_instalado.sh"

version=$(dpkg-deb -f "$deb" Version)
depende=$(dpkg-deb -f "$deb" Depends)
echo "$(basename "$deb"): Depends: $depende"
for biblioteca in libc6 libsdl2-2.0-0 libpng16-16; do
    [[ "$depende" == *"$biblioteca ("* ]] || falla "the package does not depend on $biblioteca"
done
for campo in Section Description Maintainer Installed-Size; do
    [ -n "$(dpkg-deb -f "$deb" "$campo")" ] || falla "the package has no $campo"
done
# With nobody named to maintain it, no package is made.
raiz=$(cd "$(dirname "$0")/.." && pwd)
if salida=$(cd "$raiz" && env -u DEBFULLNAME -u DEBEMAIL GIT_CONFIG_GLOBAL=/dev/null \
                GIT_CONFIG_NOSYSTEM=1 ./paquete 2>&1); then
    falla "./paquete made a package with no maintainer named"
fi
[[ "$salida" == *DEBFULLNAME* ]] || falla "./paquete without a maintainer said: $salida"
dpkg-deb -e "$deb" "$tmp/control"
[ "$(ls "$tmp/control" | tr '\n' ' ')" = "control md5sums " ] ||
    falla "control files: $(ls "$tmp/control" | tr '\n' ' ')"
ajenos=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[ -z "$ajenos" ] || falla "files not owned by root: $ajenos"

dpkg-deb -x "$deb" "$tmp/raiz"
comprueba_instalado "$tmp/raiz/usr" games "$compilacion" "${version%%-*}"

# lintian refuses to run as root without this; its tags, errors failing.
lintian --allow-root --pedantic "$deb" > "$tmp/lintian" 2>&1
sed 's/^/lintian: /' "$tmp/lintian"
grep -q "^E: " "$tmp/lintian" && falla "lintian found errors"

termina "package checks"
