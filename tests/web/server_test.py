#!/usr/bin/python3
"""The local server of make web-run (scripts/web-serve.py): it serves the site's files and nothing
outside the site, by no path and through no symbolic link, each as the compressed copy the browser
takes where the build wrote one (scripts/web-compress.py); it answers a path no file can have with
400, drops a request that is never sent whole, so that clients that hold connections open cannot
keep its threads, and stops on Ctrl-C at any moment without a word. No traceback ever.

    server_test.py SCRIPTS_FOLDER
"""
import fcntl
import gzip
import http.client
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

TIMEOUT = 1  # seconds the server gives a request here
SCRIPTS = sys.argv[1]


def serve(site, *args, blocked=True, **kwargs):
    """web-serve.py on site, started as make web-run starts it: with SIGINT blocked."""
    block = (lambda: signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})) if blocked else None
    return subprocess.Popen([sys.executable, os.path.join(SCRIPTS, "web-serve.py"), site, *args],
                            preexec_fn=block, **kwargs)


def write(path, data, age=0):
    """Writes data to path, its time of last change age seconds ago."""
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
    when = time.time() - age
    os.utime(path, (when, when))


class Server(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="sandbox-serve.")
        top = cls.work.name
        site, outside = os.path.join(top, "site"), os.path.join(top, "outside")
        os.makedirs(os.path.join(site, "page"))
        os.makedirs(outside)
        page = os.path.join(site, "page")
        # The copies hold words of their own, so that an answer says which was sent.
        for name, text, age in [("index.html", "the page", 60), ("index.html.gz", "gzip page", 0),
                                ("index.wasm", "\0asm", 60), ("index.wasm.br", "brotli wasm", 0),
                                ("index.wasm.gz", "gzip wasm", 0),
                                ("new.js", "rebuilt", 0), ("new.js.br", "brotli of the last build", 60),
                                ("new.js.gz", "gzip of this build", 0), ("icon.png", "PNG", 0)]:
            write(os.path.join(page, name), text, age)
        write(os.path.join(top, "secret.txt"), "beside the site")
        write(os.path.join(outside, "secret.txt"), "elsewhere")
        os.symlink(outside, os.path.join(site, "elsewhere"))  # a folder outside
        os.symlink(os.path.join(top, "secret.txt"), os.path.join(site, "secret.txt"))  # a file outside
        os.symlink(os.path.join(site, "page"), os.path.join(site, "same"))  # one inside
        cls.log = open(os.path.join(top, "server.log"), "w+")
        cls.server = serve(site, "--timeout", str(TIMEOUT), stdout=subprocess.PIPE, stderr=cls.log, text=True)
        url = cls.server.stdout.readline().strip()
        cls.port = int(url.rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.log.close()
        cls.work.cleanup()

    def setUp(self):
        self.logged = self.log.seek(0, os.SEEK_END)

    def tearDown(self):
        self.log.seek(self.logged)
        self.assertNotIn("Traceback", self.log.read())

    def get(self, path, method="GET", **headers):
        """The status and body of a request for path, sent as it is written (no normalising), with
        no Accept-Encoding but one of headers."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.putrequest(method, path, skip_host=False, skip_accept_encoding=True)
        for name, value in headers.items():
            connection.putheader(name.replace("_", "-"), value)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, body, response

    def test_serves_the_sites_files_with_their_types(self):
        for path, body, kind in [("/page/index.html", b"the page", "text/html; charset=utf-8"),
                                 ("/page/index.wasm", b"\0asm", "application/wasm"),
                                 ("/same/index.html", b"the page", "text/html; charset=utf-8")]:
            with self.subTest(path=path):
                status, got, response = self.get(path)
                self.assertEqual((status, got), (200, body))
                self.assertEqual(response.getheader("Content-Type"), kind)

    def test_sends_the_copy_the_browser_takes(self):
        # Each answer has its file's type, whichever form it sends.
        types = {".wasm": "application/wasm", "/": "text/html; charset=utf-8", ".js": "text/javascript",
                 ".png": "image/png"}
        wasm = {None: b"\0asm", "br": b"brotli wasm", "gzip": b"gzip wasm"}
        for path, accept, coding, body in [
                ("/page/index.wasm", None, None, wasm),
                ("/page/index.wasm", "", None, wasm),
                ("/page/index.wasm", "gzip, deflate, br, zstd", "br", wasm),  # Chromium's
                ("/page/index.wasm", "gzip", "gzip", wasm),
                ("/page/index.wasm", "x-gzip", "gzip", wasm),
                ("/page/index.wasm", "BR;Q=1, GZIP", "br", wasm),
                ("/page/index.wasm", "br;q=0.5, gzip", "gzip", wasm),
                ("/page/index.wasm", "gzip;q=0.8, br;q=0.8", "br", wasm),
                ("/page/index.wasm", "br;q=0, gzip;q=0", None, wasm),
                ("/page/index.wasm", "gzip;q=0.5, identity", None, wasm),
                ("/page/index.wasm", "identity;q=0, gzip;q=0.001", "gzip", wasm),
                ("/page/index.wasm", "*", "br", wasm),
                ("/page/index.wasm", "*;q=0.3, br;q=0", "gzip", wasm),
                ("/page/index.wasm", "br;q=2, gzip;q=0.1", "gzip", wasm),  # a q-value out of range
                ("/page/index.wasm", "br;q=abc, gzip;q=0.1", "gzip", wasm),
                ("/page/index.wasm", "deflate, zstd", None, wasm),
                # The page through its folder, and it has no brotli copy.
                ("/page/", "gzip, deflate, br, zstd", "gzip", {None: b"the page", "gzip": b"gzip page"}),
                # A copy older than its file is of an earlier build.
                ("/page/new.js", "gzip, deflate, br, zstd", "gzip", {"gzip": b"gzip of this build"}),
                ("/page/new.js", "br", None, {None: b"rebuilt"}),
                ("/page/icon.png", "gzip, deflate, br, zstd", None, {None: b"PNG"})]:
            with self.subTest(path=path, accept=accept):
                status, got, response = self.get(path, **({} if accept is None else {"Accept-Encoding": accept}))
                self.assertEqual((status, response.getheader("Content-Encoding"), got), (200, coding, body[coding]))
                self.assertEqual(response.getheader("Content-Length"), str(len(got)))
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                kind = next(kind for end, kind in types.items() if path.endswith(end))
                self.assertEqual(response.getheader("Content-Type"), kind)

    def test_a_head_and_a_revalidation_answer_for_the_copy(self):
        status, body, response = self.get("/page/index.wasm", "HEAD", Accept_Encoding="br")
        self.assertEqual((status, body), (200, b""))
        self.assertEqual(response.getheader("Content-Encoding"), "br")
        self.assertEqual(response.getheader("Content-Length"), str(len("brotli wasm")))
        modified = response.getheader("Last-Modified")
        for accept, since, answer in [("br", modified, 304), ("br", "Thu, 01 Jan 1970 00:00:00 GMT", 200)]:
            with self.subTest(accept=accept, since=since):
                status, _, response = self.get("/page/index.wasm", Accept_Encoding=accept, If_Modified_Since=since)
                self.assertEqual(status, answer)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_a_path_no_file_can_have_is_a_bad_request(self):
        for path in ["/%00", "/page/%00", "/page/index.html%00.js", "/page%00/", "/%ed%a0%80", "/page/%ed%bf%bf"]:
            with self.subTest(path=path):
                status, body, _ = self.get(path, Accept_Encoding="br")
                self.assertEqual(status, 400)
                self.assertNotIn(b"the page", body)

    def test_no_path_leads_outside_the_site(self):
        for path in ["/../secret.txt", "/page/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                     "//secret.txt/..", "/secret.txt", "/elsewhere/secret.txt", "/elsewhere/", "/elsewhere"]:
            with self.subTest(path=path):
                status, body, _ = self.get(path)
                self.assertNotIn(b"beside the site", body)
                self.assertNotIn(b"elsewhere", body.replace(b"/elsewhere", b""))
                self.assertIn(status, (301, 404))

    def test_a_half_sent_request_is_dropped_and_frees_its_thread(self):
        # Many clients that send part of a request and then nothing: each is closed once its time
        # is up, and a whole request meanwhile and after is still answered.
        held = []
        for _ in range(400):  # as many as once held as many threads for as long as they liked
            s = socket.create_connection(("127.0.0.1", self.port))
            s.sendall(b"GET /page/index.html HTTP/1.1\r\nHost: x\r\n")
            held.append(s)
        self.assertEqual(self.get("/page/index.html")[0], 200)
        trickle = socket.create_connection(("127.0.0.1", self.port))
        started = time.monotonic()
        for s in held:
            s.settimeout(TIMEOUT * 5)
            self.assertEqual(s.recv(100), b"", "a half-sent request was answered or kept open")
            s.close()
        # One that trickles in a byte at a time, each within the time allowed for one read, is
        # dropped all the same once the whole request's time is up.
        trickle.settimeout(0.2)
        closed = False
        for byte in b"GET /page/index.html HTTP/1.0\r\n" * 10:
            try:
                trickle.sendall(bytes([byte]))
                if trickle.recv(1) == b"":
                    closed = True
                    break
            except socket.timeout:
                continue
            except OSError:
                closed = True
                break
        trickle.close()
        self.assertTrue(closed, "a request trickling in was kept open")
        self.assertLess(time.monotonic() - started, TIMEOUT * 6)
        self.assertEqual(self.get("/page/index.html")[0], 200)

    def test_the_deadline_covers_the_headers(self):
        # The request line at once, then a header well within the time allowed for each read, and
        # again: dropped at the deadline, never answered.
        s = socket.create_connection(("127.0.0.1", self.port))
        s.sendall(b"GET /page/index.html HTTP/1.1\r\nHost: x\r\n")
        started = time.monotonic()
        s.settimeout(TIMEOUT * 0.4)
        answer = None
        for n in range(15):
            try:
                answer = s.recv(100)
                break
            except socket.timeout:
                pass
            try:
                s.sendall(b"X-Header-%d: %d\r\n" % (n, n))
            except OSError:
                answer = b""
                break
        s.close()
        self.assertEqual(answer, b"", "a request whose headers trickled in was answered or kept open")
        self.assertLess(time.monotonic() - started, TIMEOUT * 3)


class Copies(unittest.TestCase):
    """web-compress.py, the build's step that writes the copies the server sends."""

    def setUp(self):
        self.site = tempfile.mkdtemp(prefix="sandbox-compress.")
        os.makedirs(os.path.join(self.site, "page"))
        self.incompressible = os.path.join("page", "icon.png")
        self.files = {"index.html": b"the page " * 200, os.path.join("page", "index.wasm"): b"\0asm" + bytes(5000),
                      self.incompressible: os.urandom(300)}
        for name, data in self.files.items():
            write(os.path.join(self.site, name), data, age=60)

    def tearDown(self):
        shutil.rmtree(self.site)

    def compress(self):
        subprocess.run([sys.executable, os.path.join(SCRIPTS, "web-compress.py"), self.site], check=True,
                       stdout=subprocess.DEVNULL)

    def test_each_file_gets_the_copies_that_are_smaller(self):
        self.compress()
        brotli = shutil.which("brotli")
        for name, data in self.files.items():
            path = os.path.join(self.site, name)
            with self.subTest(name=name):
                if name == self.incompressible:
                    self.assertFalse(os.path.exists(path + ".gz") or os.path.exists(path + ".br"))
                    continue
                with open(path + ".gz", "rb") as f:
                    self.assertEqual(gzip.decompress(f.read()), data)
                self.assertEqual(os.path.exists(path + ".br"), bool(brotli))
                if brotli:
                    self.assertEqual(subprocess.run([brotli, "-d", "-c", path + ".br"], stdout=subprocess.PIPE,
                                                    check=True).stdout, data)

    def test_a_copy_is_made_again_only_when_its_file_has_changed(self):
        self.compress()
        page, wasm = os.path.join(self.site, "index.html"), os.path.join(self.site, "page", "index.wasm")
        write(page + ".gz", "left alone")  # newer than its file: taken as up to date
        write(wasm, b"\0asm, rebuilt" + bytes(5000))
        self.compress()
        with open(page + ".gz", "rb") as f:
            self.assertEqual(f.read(), b"left alone")
        with open(wasm + ".gz", "rb") as f:
            self.assertEqual(gzip.decompress(f.read()), b"\0asm, rebuilt" + bytes(5000))
        self.assertFalse([name for name in os.listdir(os.path.dirname(wasm)) if name.endswith(".part")])


class CtrlC(unittest.TestCase):
    """Ctrl-C ends the server with status 0 and nothing on its output but the URL and how to stop
    it, whenever it comes: started with SIGINT blocked, the server takes the signal from its first
    line on."""

    def setUp(self):
        self.site = tempfile.mkdtemp(prefix="sandbox-serve.")
        write(os.path.join(self.site, "index.html"), "the page")

    def tearDown(self):
        shutil.rmtree(self.site)

    def interrupt(self, server):
        server.send_signal(signal.SIGINT)
        try:
            status = server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
            status = "still running"
        return status, server.stderr.read()

    @staticmethod
    def writing(server):
        """Whether server waits to write into a pipe."""
        with open(f"/proc/{server.pid}/wchan") as f:
            return "pipe_write" in f.read()

    def test_at_any_moment_of_its_start_and_its_work(self):
        for delay in [0, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, "serving", "answering"]:
            with self.subTest(delay=delay):
                server = serve(self.site, "--timeout", "30", stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                self.addCleanup(server.stdout.close)
                self.addCleanup(server.stderr.close)
                if delay in ("serving", "answering"):
                    port = int(server.stdout.readline().decode().strip().rstrip("/").rsplit(":", 1)[1])
                    if delay == "answering":  # a thread holds a request that is not all in
                        held = socket.create_connection(("127.0.0.1", port))
                        self.addCleanup(held.close)
                        held.sendall(b"GET / HTTP/1.0\r\n")
                else:
                    time.sleep(delay)
                self.assertEqual(self.interrupt(server), (0, b""))

    def test_while_it_prints_its_url(self):
        # Its output a pipe nobody has read, full: the server waits in the write of its URL. Started
        # as a shell starts it, without SIGINT blocked.
        out, full = os.pipe()
        flags = fcntl.fcntl(full, fcntl.F_GETFL)
        fcntl.fcntl(full, fcntl.F_SETFL, flags | os.O_NONBLOCK)
        try:
            while True:
                os.write(full, b"x" * 4096)
        except BlockingIOError:
            pass
        fcntl.fcntl(full, fcntl.F_SETFL, flags)
        server = serve(self.site, blocked=False, stdout=full, stderr=subprocess.PIPE)
        os.close(full)
        try:
            deadline = time.monotonic() + 30
            while not self.writing(server):
                self.assertLess(time.monotonic(), deadline, "the server never wrote its URL")
                time.sleep(0.01)
            self.assertEqual(self.interrupt(server), (0, b""))
        finally:
            os.close(out)
            server.stderr.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
