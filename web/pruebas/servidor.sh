#!/usr/bin/env bash
# The page's server (web/servidor.py, on 127.0.0.1 only): a NUL in a request's path gets a
# 400 answer, not a traceback; a client that stops part way through a request, or sends it a
# line at a time for ever, is let go after the timeout, with no more threads than the bound
# however many such clients come; a Host that is not this machine is refused; and the server
# goes on serving its folder all the while.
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

"$python_debian" - "$puerto" "$servidor" <<'EOF'
import select
import socket
import sys
import time

sys.path.insert(0, 'web')
import servidor

puerto, pid = int(sys.argv[1]), int(sys.argv[2])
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

# The Host a browser sends for this machine is served; one for a name elsewhere is not.
for host, esperado in [(b'127.0.0.1:%d' % puerto, 200), (b'localhost:%d' % puerto, 200),
                       (b'LOCALHOST', 200), (b'[::1]:%d' % puerto, 200),
                       (socket.gethostname().encode(), 200), (b'otro.example:%d' % puerto, 421),
                       (b'127.0.0.1.otro.example', 421), (b'', 421)]:
    linea = pide(b'GET / HTTP/1.1\r\nHost: ' + host + b'\r\nConnection: close\r\n\r\n')
    linea = linea.split(b'\r\n')[0]
    if b' %d ' % esperado not in linea:
        falla('Host %r: %r, not %d' % (host, linea, esperado))

def hilos():
    with open('/proc/%d/status' % pid) as f:
        return next(int(l.split()[1]) for l in f if l.startswith('Threads:'))

# Three times as many clients as the server has threads, each sending a header line every
# quarter of a second for 10 s: the server's 1 s deadline for the whole request lets each go
# long before its end, and the threads stay within the bound all the while.
clientes = {}
for _ in range(3 * servidor.HILOS):
    s = socket.create_connection(('127.0.0.1', puerto), timeout=20)
    s.sendall(b'GET /index.html HTTP/1.0\r\n')
    s.setblocking(False)
    clientes[s] = time.monotonic()
cerrados, mas_hilos = [], 0
fin = time.monotonic() + 10
while clientes and time.monotonic() < fin:
    listos, _, _ = select.select(list(clientes), [], [], 0.25)
    for s in listos:
        try:
            datos = s.recv(65536)
        except OSError:
            datos = b''
        if not datos or datos.startswith(b'HTTP/'):
            cerrados.append(time.monotonic() - clientes.pop(s))
            s.close()
    for s in list(clientes):
        try:
            s.send(b'X-Lento: 1\r\n')
        except OSError:
            cerrados.append(time.monotonic() - clientes.pop(s))
            s.close()
    mas_hilos = max(mas_hilos, hilos())
for s in clientes:
    s.close()
if clientes:
    falla('%d of %d clients sending a line every 0.25 s were still served after 10 s'
          % (len(clientes), len(clientes) + len(cerrados)))
if mas_hilos > servidor.HILOS + 1:
    falla('the server had %d threads, for a bound of %d' % (mas_hilos, servidor.HILOS))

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
