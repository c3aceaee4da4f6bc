#!/usr/bin/python3
"""Serves a folder as static files on 127.0.0.1, for ./sirve and the page's tests.

Usage: servidor.py FOLDER PORT [TIMEOUT]   (port 0: a free one; TIMEOUT in seconds, 30 unless
given). The first line out says where: "Serving HTTP on 127.0.0.1 port N (http://...) ...".

A whole request (its line and headers) must arrive within TIMEOUT of the connection; at most
HILOS connections are served at once, the others wait to be accepted. A Host header that names
neither this machine nor its loopback is refused (a page elsewhere whose name was pointed at
127.0.0.1). A file with a FILE.br or FILE.gz beside it is sent as that to a browser that
accepts it, with its Content-Encoding; every answer says Vary: Accept-Encoding.
"""
import functools
import http
import http.server
import io
import os
import socket
import sys
import threading
import time

HILOS = 32


class LecturaConPlazo(io.RawIOBase):
    """The connection's bytes, until a moment after which reading fails as a timeout."""

    def __init__(self, conexion, plazo):
        self.conexion = conexion
        self.fin = time.monotonic() + plazo

    def readable(self):
        return True

    def readinto(self, destino):
        queda = self.fin - time.monotonic()
        if queda <= 0:
            raise TimeoutError('the request did not arrive within its deadline')
        self.conexion.settimeout(queda)
        return self.conexion.recv_into(destino)


def nombres_propios():
    """The names and addresses a request to this machine may give as its Host."""
    nombres = {'localhost', '127.0.0.1', '::1', 'localhost.localdomain'}
    for n in {socket.gethostname(), socket.getfqdn()}:
        nombres.add(n.lower())
        try:
            nombres.update(a[4][0] for a in socket.getaddrinfo(n, None))
        except OSError:
            pass
    return nombres


def nombre_de_host(valor):
    """The name or address of a Host header, without its port or an IPv6 address's brackets."""
    valor = valor.strip().lower()
    if valor.startswith('['):
        return valor[1:valor.find(']')] if ']' in valor else valor
    return valor.rsplit(':', 1)[0] if valor.count(':') == 1 else valor


# Beside a file, the compressed forms a browser may take, best first.
CODIFICACIONES = (('br', '.br'), ('gzip', '.gz'))


class Manejador(http.server.SimpleHTTPRequestHandler):
    # A request must arrive whole within this; an answer's every write must go within it.
    timeout = 30
    propios = frozenset()

    def setup(self):
        super().setup()
        self.rfile = io.BufferedReader(LecturaConPlazo(self.connection, self.timeout))

    def parse_request(self):
        if not super().parse_request():
            return False
        self.connection.settimeout(self.timeout)
        host = self.headers.get('Host')
        if host is not None and nombre_de_host(host) not in self.propios:
            self.send_error(http.HTTPStatus.MISDIRECTED_REQUEST, 'Not a name of this server')
            return False
        return True

    def end_headers(self):
        self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()

    def send_head(self):
        camino = self.translate_path(self.path)
        # A NUL in the path (%00) would make open() raise; it names no file here.
        if '\0' in camino:
            self.send_error(http.HTTPStatus.BAD_REQUEST, 'NUL in the path')
            return None
        if os.path.isdir(camino) and self.path.split('?', 1)[0].endswith('/'):
            camino = os.path.join(camino, 'index.html')
        if not os.path.isfile(camino):
            return super().send_head()
        aceptadas = {c.split(';')[0].strip()
                     for c in self.headers.get('Accept-Encoding', '').split(',')}
        for codificacion, sufijo in CODIFICACIONES:
            if codificacion in aceptadas and os.path.isfile(camino + sufijo):
                return self.envia_comprimido(camino, codificacion, sufijo)
        return super().send_head()

    def envia_comprimido(self, camino, codificacion, sufijo):
        try:
            f = open(camino + sufijo, 'rb')
        except OSError:
            return super().send_head()
        try:
            estado = os.fstat(f.fileno())
            self.send_response(http.HTTPStatus.OK)
            self.send_header('Content-Type', self.guess_type(camino))
            self.send_header('Content-Encoding', codificacion)
            self.send_header('Content-Length', str(estado.st_size))
            self.send_header('Last-Modified', self.date_time_string(int(estado.st_mtime)))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise


class Servidor(http.server.ThreadingHTTPServer):
    """One thread for each connection, at most HILOS at once."""

    request_queue_size = 128

    def __init__(self, *argumentos, **nombrados):
        self.plazas = threading.BoundedSemaphore(HILOS)
        super().__init__(*argumentos, **nombrados)

    def process_request(self, peticion, direccion):
        self.plazas.acquire()
        try:
            super().process_request(peticion, direccion)
        except BaseException:
            self.plazas.release()
            raise

    def process_request_thread(self, peticion, direccion):
        try:
            super().process_request_thread(peticion, direccion)
        finally:
            self.plazas.release()


def sirve(carpeta, puerto, plazo=Manejador.timeout):
    Manejador.timeout = plazo
    Manejador.propios = frozenset(nombres_propios())
    manejador = functools.partial(Manejador, directory=carpeta)
    with Servidor(('127.0.0.1', puerto), manejador) as servidor:
        host, puerto = servidor.socket.getsockname()[:2]
        print(f'Serving HTTP on {host} port {puerto} (http://{host}:{puerto}/) ...', flush=True)
        try:
            servidor.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip())
    sirve(sys.argv[1], int(sys.argv[2]), *map(float, sys.argv[3:]))
