#!/usr/bin/python3
"""Serves the browser build's folder as a static server should: each file's brotli (.br) or
gzip (.gz) copy in its place, with its Content-Encoding, to a browser that takes it, and the
types the page needs (.wasm as application/wasm, which the browser compiles as it downloads).
tools/web.sh serve runs it, tests/web/play.py serves the page with it.

usage: web_serve.py FOLDER [--bind ADDRESS] [--port PORT]
"""
import argparse
import email.utils
import functools
import http.server
import os
import socketserver

# The copies beside a file, in the order they are preferred.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings an Accept-Encoding header takes (those not refused with q=0)."""
    out = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = params.strip()
        if q.startswith('q=') and q[2:].strip() in ('0', '0.0', '0.00', '0.000'):
            continue
        if name:
            out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.data': 'application/octet-stream', '.js': 'text/javascript'}
    quiet = True

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def end_headers(self):
        # Every answer may differ by the request's Accept-Encoding: a cache keeps them apart.
        self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?', 1)[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        if os.path.isfile(path):
            takes = accepted(self.headers.get('Accept-Encoding'))
            for coding, suffix in ENCODINGS:
                if coding in takes and os.path.isfile(path + suffix):
                    return self.send_copy(path, path + suffix, coding)
        return super().send_head()

    def send_copy(self, path, copy, coding):
        f = open(copy, 'rb')
        st = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', coding)
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Last-Modified', email.utils.formatdate(os.stat(path).st_mtime, usegmt=True))
        self.end_headers()
        return f


def server(folder, bind='127.0.0.1', port=0, quiet=True):
    """A threading server of the folder, not yet serving (its port: server_address[1])."""
    socketserver.TCPServer.allow_reuse_address = True
    handler = functools.partial(type('Site', (Handler,), {'quiet': quiet}), directory=folder)
    return socketserver.ThreadingTCPServer((bind, port), handler)


if __name__ == '__main__':
    a = argparse.ArgumentParser(description='Serves the browser build with its compressed copies.')
    a.add_argument('folder')
    a.add_argument('--bind', default='127.0.0.1')
    a.add_argument('--port', type=int, default=8080)
    args = a.parse_args()
    httpd = server(args.folder, args.bind, args.port, quiet=False)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
