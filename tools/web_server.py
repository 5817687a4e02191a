#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A small static web server for the browser build, on loopback only.

Serves one folder with the types the page needs (application/wasm, the manifest) and the
cross-origin isolation headers, which give the page its threads where the build has them.
    web_server.py DIR [--port N] [--host 127.0.0.1] [--port-file FILE]
Port 0 picks a free port; the address is printed (and written to --port-file) once listening.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # The service worker decides what is kept; the browser's own cache stays out of the way.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("dir")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port-file")
    p.add_argument("--verbose", action="store_true")
    a = p.parse_args()
    if a.host not in ("127.0.0.1", "localhost", "::1"):
        print("web_server: serves on loopback only", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=a.dir)
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    except OSError as e:
        print(f"web_server: cannot listen on {a.host}:{a.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.verbose = a.verbose
    server.daemon_threads = True
    port = server.server_address[1]
    print(f"irorov: the game is served on http://{a.host}:{port}/ (Ctrl+C stops it)", flush=True)
    if a.port_file:
        with open(a.port_file, "w") as f:
            f.write(f"{port}\n")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
