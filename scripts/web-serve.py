#!/usr/bin/env python3
"""Serves a folder of the web build (make web's site) on 127.0.0.1 until stopped, and prints its URL.

    web-serve.py FOLDER [--port N]     N 0, the default, takes a free port

Only this machine can reach it. Each file is sent with its type (WebAssembly as application/wasm,
which browsers need to compile it while it downloads) and is never cached, so a reload after a
rebuild shows the new build. The pages are isolated from other origins, which also gives them the
browser's finer clock (the benchmark's pile page times steps with it).
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript",
        ".wasm": "application/wasm",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):  # errors only: a page load is a dozen requests
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves a folder on 127.0.0.1 and prints its URL.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot serve on 127.0.0.1:{args.port}: {e.strerror}")
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
