#!/usr/bin/python3
"""Serves a folder as plain static files on 127.0.0.1, for ./sirve and the page's tests.

Usage: servidor.py FOLDER PORT [TIMEOUT]   (port 0: a free one; TIMEOUT in seconds, 30 unless
given). The first line out says where: "Serving HTTP on 127.0.0.1 port N (http://...) ...".
"""
import functools
import http
import http.server
import sys


class Manejador(http.server.SimpleHTTPRequestHandler):
    # A client that goes quiet part way through a request lets its thread go after this.
    timeout = 30

    def send_head(self):
        # A NUL in the path (%00) would make open() raise; it names no file here.
        if '\0' in self.translate_path(self.path):
            self.send_error(http.HTTPStatus.BAD_REQUEST, 'NUL in the path')
            return None
        return super().send_head()


def sirve(carpeta, puerto, plazo=Manejador.timeout):
    Manejador.timeout = plazo
    manejador = functools.partial(Manejador, directory=carpeta)
    with http.server.ThreadingHTTPServer(('127.0.0.1', puerto), manejador) as servidor:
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
