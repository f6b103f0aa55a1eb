#!/usr/bin/env python3
"""Serves a folder of the web build (make web's site) on 127.0.0.1 until Ctrl-C, and prints its URL.

    web-serve.py FOLDER [--port N] [--timeout S]     N 0, the default, takes a free port

Only this machine can reach it, and only the files in FOLDER: no path leads outside it, through a
symbolic link neither, and a path no file can have (a NUL byte in it) is answered 400. Each file is
sent with its type (WebAssembly as application/wasm, which browsers need to compile it while it
downloads) and checked again on every load (no-cache), so a reload after a rebuild shows the new
build. Where the build left a compressed copy beside a file (FILE.br, FILE.gz: web-compress.py) and
the browser accepts its coding, the copy is sent, brotli before gzip; a copy older than its file is
out of date and never sent. A request whose line and headers have not all come in S seconds (10 by
default) after its connection opened, or that stalls for as long, is dropped, and its thread with
it. The pages are isolated from other origins, which also gives them the browser's finer clock (the
benchmark's pile page times steps with it).
"""
import os
import signal

# Ctrl-C ends the server at once and quietly, whatever it is doing. make web-run starts it with
# SIGINT blocked, so that one pressed while Python itself was starting is taken here.
signal.signal(signal.SIGINT, lambda *_: os._exit(0))
signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGINT})

import argparse  # noqa: E402
import datetime  # noqa: E402
import email.utils  # noqa: E402
import functools  # noqa: E402
import http.server  # noqa: E402
import re  # noqa: E402
import sys  # noqa: E402
import threading  # noqa: E402
from http import HTTPStatus  # noqa: E402

# The codings of the compressed copies, by the suffix of their files, preferred first.
CODINGS = [("br", ".br"), ("gzip", ".gz")]
QVALUE = re.compile(r"0(\.\d{0,3})?|1(\.0{0,3})?")


def accepted(header):
    """The q-value of each content coding an Accept-Encoding header names, by its lower-case name
    ('*' for any other); a malformed q-value is 0, not acceptable."""
    weights = {}
    for item in header.split(","):
        name, *parameters = [part.strip() for part in item.split(";")]
        if not name:
            continue
        weight = 1.0
        for parameter in parameters:
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                weight = float(value) if QVALUE.fullmatch(value.strip()) else 0.0
        weights["gzip" if name.lower() == "x-gzip" else name.lower()] = weight
    return weights


def coding_for(header, codings):
    """Which of codings (preferred first) to send to a browser that sent this Accept-Encoding
    header (None: none), or None for the file as it is: the one of the highest q-value, where that
    is not below the file's own."""
    if header is None:
        return None
    weights = accepted(header)
    anything = weights.get("*", 0.0)
    # The file as it is stays acceptable unless the header refuses it, but the least preferred.
    best, best_weight = None, weights.get("identity", anything or 0.001)
    for coding in reversed(codings):
        weight = weights.get(coding, anything)
        if weight > 0 and weight >= best_weight:
            best, best_weight = coding, weight
    return best


def nameable(path):
    """Whether a file can have this path: no NUL byte, and every character one the file system
    can name."""
    if "\0" in path:
        return False
    try:
        os.fsencode(path)
    except UnicodeEncodeError:  # a lone surrogate, from %ed%a0%80 and the like
        return False
    return True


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
        self.vary = False  # the answer is a file's: which form depends on Accept-Encoding
        super().__init__(*args, directory=root, **kwargs)

    def setup(self):
        super().setup()
        # However slowly it trickles in, the request, its line and its headers, has this long in
        # all. Whichever comes first, the deadline or the request's end, takes this lock.
        self.settled = threading.Lock()
        self.deadline = threading.Timer(self.timeout, self.drop)
        self.deadline.daemon = True
        self.deadline.start()

    def drop(self):
        if not self.settled.acquire(blocking=False):
            return
        try:
            self.connection.shutdown(2)
        except OSError:
            pass

    def parse_request(self):
        if self.settled.locked():  # dropped while the request line came in
            return False
        whole = super().parse_request()  # reads the headers too
        if not self.settled.acquire(blocking=False):
            return False  # dropped while they came in
        self.deadline.cancel()
        return whole

    def finish(self):
        self.deadline.cancel()
        super().finish()

    def send_head(self):
        path = self.translate_path(self.path)
        if not nameable(path):
            self.send_error(HTTPStatus.BAD_REQUEST, "No file can have this path")
            return None
        real = os.path.realpath(path)
        if real != self.root and not real.startswith(self.root + os.sep):
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        index = os.path.join(path, "index.html")
        if os.path.isdir(path) and path.endswith("/") and os.path.isfile(index):
            path = index
        if not os.path.isfile(path):
            return super().send_head()  # a folder's redirect, or the 404
        return self.send_file(path)

    def send_file(self, path):
        """The headers of a file's answer, its compressed copy's where the browser takes one; returns
        what to send, open."""
        copies = [coding for coding, suffix in CODINGS if self.fresh(path + suffix, path)]
        coding = coding_for(self.headers.get("Accept-Encoding"), copies)
        sent = path + dict(CODINGS)[coding] if coding else path
        try:
            f = open(sent, "rb")
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        self.vary = True
        stat = os.fstat(f.fileno())
        if self.unchanged_since(stat.st_mtime):
            f.close()
            self.send_response(HTTPStatus.NOT_MODIFIED)
            self.end_headers()
            return None
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.end_headers()
        return f

    @staticmethod
    def fresh(copy, path):
        """Whether copy exists and was written after path last changed."""
        try:
            return os.stat(copy).st_mtime_ns >= os.stat(path).st_mtime_ns
        except OSError:
            return False

    def unchanged_since(self, mtime):
        """Whether the browser's copy, by its If-Modified-Since, is as new as mtime."""
        since = self.headers.get("If-Modified-Since")
        if since is None or "If-None-Match" in self.headers:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if when.tzinfo is None:  # the obsolete form without a zone is in UTC
            when = when.replace(tzinfo=datetime.timezone.utc)
        return int(mtime) <= when.timestamp()

    def end_headers(self):
        if self.vary:
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):  # errors only: a page load is a dozen requests
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 128  # connections that wait to be taken, each then on its own clock

    def handle_error(self, request, client_address):
        # A browser that goes, or a request dropped, mid-answer is no fault to report.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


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
    print(f"web-serve: serving {args.folder} to this machine only; Ctrl-C stops it", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
