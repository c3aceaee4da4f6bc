# Shared by the command-line tests: a temporary directory that goes at exit, and failures
# counted, each with a line.
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL: $*"; fallos=$((fallos + 1)); }

# termina WHAT: ends the test, saying "all WHAT passed" when nothing failed.
termina() {
    [ "$fallos" -eq 0 ] && echo "all $1 passed"
    exit $((fallos > 0))
}
