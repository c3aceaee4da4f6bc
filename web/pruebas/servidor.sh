#!/usr/bin/env bash
# The page's server (web/servidor.py, on 127.0.0.1 only): a NUL in a request's path gets a
# 400 answer, not a traceback; a client that stops part way through a request is let go after
# the timeout; and the server goes on serving its folder all the while.
set -u
cd "$(dirname "$0")/../.."
source web/comun.sh
tmp=$(mktemp -d)
servidor=
trap '[ -n "$servidor" ] && kill "$servidor" 2> /dev/null; rm -rf "$tmp"' EXIT
[ -x "$python_debian" ] || { echo "FAIL: no $python_debian: apt-get install python3"; exit 1; }

mkdir "$tmp/pagina" "$tmp/pagina/dentro"
echo "la página" > "$tmp/pagina/index.html"
# A one-second timeout, so that the test need not wait long for it.
"$python_debian" web/servidor.py "$tmp/pagina" 0 1 > "$tmp/registro" 2>&1 &
servidor=$!
puerto=
for _ in $(seq 100); do
    puerto=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$tmp/registro")
    [ -n "$puerto" ] && break
    sleep 0.1
done
[ -n "$puerto" ] || { echo "FAIL: the server did not start: $(cat "$tmp/registro")"; exit 1; }

"$python_debian" - "$puerto" <<'EOF'
import socket
import sys

puerto = int(sys.argv[1])
fallos = 0

def falla(mensaje):
    global fallos
    print('FAIL: ' + mensaje)
    fallos += 1

def pide(peticion):
    with socket.create_connection(('127.0.0.1', puerto), timeout=20) as s:
        s.sendall(peticion)
        respuesta = b''
        while trozo := s.recv(65536):
            respuesta += trozo
    return respuesta

def estado(ruta):
    respuesta = pide(b'GET ' + ruta + b' HTTP/1.0\r\n\r\n')
    return respuesta.split(b'\r\n')[0].decode(errors='replace'), respuesta

# A NUL escaped or as it is, in a file's name, a folder's, or alone; HEAD as GET.
for ruta in [b'/%00', b'/index.html%00', b'/index.html%00.png', b'/dentro%00/', b'/dentro/%00',
             b'/a%00b?x=1', b'/\0']:
    linea, _ = estado(ruta)
    if linea.split(' ')[1:2] not in (['400'], ['404']):
        falla('GET %r: %r, not 400 or 404' % (ruta, linea))
linea = pide(b'HEAD /%00 HTTP/1.0\r\n\r\n').split(b'\r\n')[0]
if b' 400 ' not in linea:
    falla('HEAD /%%00: %r' % linea)

# A request begun and never ended: the server closes the connection after its timeout.
with socket.create_connection(('127.0.0.1', puerto), timeout=20) as s:
    s.sendall(b'GET /index.html HTTP/1.0\r\nHost: 127.0.0.1\r\n')
    try:
        s.recv(65536)
    except socket.timeout:
        falla('a request left half-sent was still open after 20 s')

# Meanwhile, and after, the files are served.
linea, respuesta = estado(b'/')
if ' 200 ' not in linea or not respuesta.endswith('la página\n'.encode()):
    falla('GET /: %r' % linea)
sys.exit(fallos > 0)
EOF
fallos=$?
if grep -q "Traceback" "$tmp/registro"; then
    echo "FAIL: the server's log has a traceback:"
    cat "$tmp/registro"
    fallos=1
fi
kill -0 "$servidor" 2> /dev/null || { echo "FAIL: the server ended"; fallos=1; }
[ "$fallos" -eq 0 ] && echo "all server checks passed"
exit $((fallos > 0))
