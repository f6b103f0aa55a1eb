#!/usr/bin/python3
"""The local server of make web-run (scripts/web-serve.py): it serves the site's files and nothing
outside the site, by no path and through no symbolic link, and it drops a request that is never
sent whole, so that clients that hold connections open cannot keep its threads.

    server_test.py SCRIPTS_FOLDER
"""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

TIMEOUT = 1  # seconds the server gives a request here


class Server(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="sandbox-serve.")
        top = cls.work.name
        site, outside = os.path.join(top, "site"), os.path.join(top, "outside")
        os.makedirs(os.path.join(site, "page"))
        os.makedirs(outside)
        for path, text in [(os.path.join(site, "page", "index.html"), "the page"),
                           (os.path.join(site, "page", "index.wasm"), "\0asm"),
                           (os.path.join(top, "secret.txt"), "beside the site"),
                           (os.path.join(outside, "secret.txt"), "elsewhere")]:
            with open(path, "w") as f:
                f.write(text)
        os.symlink(outside, os.path.join(site, "elsewhere"))  # a folder outside
        os.symlink(os.path.join(top, "secret.txt"), os.path.join(site, "secret.txt"))  # a file outside
        os.symlink(os.path.join(site, "page"), os.path.join(site, "same"))  # one inside
        cls.server = subprocess.Popen(
            [sys.executable, os.path.join(sys.argv[1], "web-serve.py"), site, "--timeout", str(TIMEOUT)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        url = cls.server.stdout.readline().strip()
        cls.port = int(url.rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.server.stderr.close()
        cls.work.cleanup()

    def get(self, path):
        """The status and body of a GET of path, sent as it is written (no normalising)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.putrequest("GET", path, skip_host=False, skip_accept_encoding=True)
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
