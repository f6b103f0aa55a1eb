#!/usr/bin/python3
"""What makes a page of the web build an app (scripts/web-app.py): its icons, its manifest (with what
a browser's richer install prompt asks for), and a service worker whose cache is named by the
build's content, so that a new build replaces the offline copy and the same build keeps it.

    web_app_test.py SCRIPTS_FOLDER WEB_FOLDER
"""
import json
import os
import re
import runpy
import struct
import subprocess
import sys
import tempfile
import unittest


class WebApp(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="sandbox-web-app.")
        self.folder = self.work.name
        page = b'<!doctype html>\n<meta name="description" content="Drop circles &amp; boxes.">'
        for name, data in [("index.html", page), ("index.js", b"var Module;"), ("index.wasm", b"\0asm1")]:
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)

    def tearDown(self):
        self.work.cleanup()

    def make(self):
        subprocess.run([sys.executable, os.path.join(sys.argv[1], "web-app.py"), self.folder, "sandbox",
                        os.path.join(sys.argv[2], "sw.js")], check=True)
        with open(os.path.join(self.folder, "sw.js")) as f:
            worker = f.read()
        return re.search(r'const CACHE = "([^"]+)"', worker).group(1), worker

    def manifest(self):
        self.make()
        with open(os.path.join(self.folder, "manifest.webmanifest")) as f:
            return json.load(f)

    def png_size(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n", name)
        return "%dx%d" % struct.unpack(">II", head[16:24])

    def test_the_manifest_and_its_icons(self):
        manifest = self.manifest()
        self.assertEqual((manifest["id"], manifest["name"], manifest["display"], manifest["orientation"]),
                         ("./", "sandbox", "standalone", "landscape"))
        self.assertEqual(manifest["description"], "Drop circles & boxes.", "not the page's own description")
        for icon in manifest["icons"]:
            self.assertEqual(self.png_size(icon["src"]), icon["sizes"])
        self.assertEqual([icon["sizes"] for icon in manifest["icons"] if icon["purpose"] == "maskable"], ["512x512"])
        self.assertEqual(manifest["screenshots"], [], "screenshots the build did not put there")

    def test_the_screenshots_the_build_put_beside_the_page(self):
        icon = runpy.run_path(os.path.join(sys.argv[1], "web-app.py"))["icon"]
        for name, side in [("screenshot-wide.png", 640), ("screenshot-narrow.png", 320)]:
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(icon(side))  # any PNG will do
        shots = {shot["form_factor"]: shot for shot in self.manifest()["screenshots"]}
        self.assertEqual(sorted(shots), ["narrow", "wide"])
        for shot in shots.values():
            self.assertEqual(self.png_size(shot["src"]), shot["sizes"])

    def test_the_cache_is_named_by_the_builds_content(self):
        name, worker = self.make()
        for file in ["index.html", "index.js", "index.wasm", "manifest.webmanifest"]:
            self.assertIn(json.dumps(file), worker)
        worker_file = os.path.join(self.folder, "sw.js")
        written = os.stat(worker_file).st_mtime_ns
        self.assertEqual(self.make()[0], name, "the same build named its cache anew")
        self.assertEqual(os.stat(worker_file).st_mtime_ns, written, "the same build wrote its worker again")
        with open(os.path.join(self.folder, "index.wasm"), "ab") as f:
            f.write(b"2")
        self.assertNotEqual(self.make()[0], name, "a new build kept the old cache's name")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
