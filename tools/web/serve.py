#!/usr/bin/env python3
"""Serves the web build (build/web) on 127.0.0.1 only.

The page is sent cross-origin isolated (the two headers below), which lets the game use
WebAssembly threads; --no-isolation leaves them out, and the page then runs its
single-threaded copy. Usage: serve.py [--port N] [--no-isolation] [--quiet] FOLDER
"""

import argparse
import functools
import http.server
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
}


class GameFiles(http.server.SimpleHTTPRequestHandler):
    isolated = True
    quiet = False

    def guess_type(self, path):
        for suffix, kind in TYPES.items():
            if str(path).endswith(suffix):
                return kind
        return super().guess_type(path)

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # A rebuilt game must not mix with a cached copy of the last one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8025)
    parser.add_argument("--no-isolation", action="store_true")
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()

    GameFiles.isolated = not options.no_isolation
    GameFiles.quiet = options.quiet
    handler = functools.partial(GameFiles, directory=options.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    print(f"serving {options.folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
