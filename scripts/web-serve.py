#!/usr/bin/env python3
"""Serves a folder of the web build (make web's site) on 127.0.0.1 until stopped, and prints its URL.

    web-serve.py FOLDER [--port N] [--timeout S]     N 0, the default, takes a free port

Only this machine can reach it, and only the files in FOLDER: no path leads outside it, through a
symbolic link neither. Each file is sent with its type (WebAssembly as application/wasm, which
browsers need to compile it while it downloads) and checked again on every load (no-cache), so a
reload after a rebuild shows the new build. A request that has not all come in S seconds (10 by
default) after its connection opened, or that stalls for as long, is dropped, and its thread with
it. The pages are isolated from other origins, which also gives them the browser's finer clock
(the benchmark's pile page times steps with it).
"""
import argparse
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
    }

    def __init__(self, *args, root, timeout, **kwargs):
        self.root, self.timeout = root, timeout  # timeout: of each read and write on the socket
        super().__init__(*args, directory=root, **kwargs)

    def setup(self):
        super().setup()
        # However slowly it trickles in, the request has this long in all.
        self.deadline = threading.Timer(self.timeout, self.drop)
        self.deadline.daemon = True
        self.deadline.start()

    def drop(self):
        try:
            self.connection.shutdown(2)
        except OSError:
            pass

    def parse_request(self):
        self.deadline.cancel()
        return super().parse_request()

    def finish(self):
        self.deadline.cancel()
        super().finish()

    def send_head(self):
        real = os.path.realpath(self.translate_path(self.path))
        if real != self.root and not real.startswith(self.root + os.sep):
            self.send_error(404, "File not found")
            return None
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):  # errors only: a page load is a dozen requests
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 128  # connections that wait to be taken, each then on its own clock


def main():
    parser = argparse.ArgumentParser(description="Serves a folder on 127.0.0.1 and prints its URL.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--timeout", type=float, default=10)
    args = parser.parse_args()
    handler = functools.partial(Handler, root=os.path.realpath(args.folder), timeout=args.timeout)
    try:
        server = Server(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot serve on 127.0.0.1:{args.port}: {e.strerror}")
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
