# Shared by the image tests: brolconv, a temporary directory, failures counted, and Debian's
# python3 with PIL (python3-pil), which another python on PATH may lack.
set -u
bin=$1
conv=$bin/brolconv
py=/usr/bin/python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL: $*"; fallos=$((fallos + 1)); }

"$py" -c "import PIL" 2>/dev/null || { echo "FAIL: $py has no PIL: apt-get install python3-pil"; exit 1; }
