#!/usr/bin/env python3
"""Makes a page of the web build installable and able to open offline: beside FOLDER's index.html,
index.js and index.wasm it writes the icons (drawn here, one of them maskable), the web app manifest
and the service worker, whose cache is named by a digest of all those files. The manifest's
description is the page's own (its meta description), and its screenshots are those the build put
in FOLDER, screenshot-wide.png and screenshot-narrow.png.

    web-app.py FOLDER NAME SW_TEMPLATE

Files whose content is already what it would write are left alone.
"""
import hashlib
import html
import json
import os
import re
import struct
import sys
import zlib

PAGE_FILES = ["index.html", "index.js", "index.wasm"]
ICON_SIZES = [192, 512]
MASKABLE = ("icon-maskable-512.png", 512)
# An install prompt's pictures: a wide screen's and an upright phone's.
SCREENSHOTS = [("screenshot-wide.png", "wide"), ("screenshot-narrow.png", "narrow")]


def png(size, pixel):
    """A size x size RGB PNG, pixel(x, y) giving each pixel's (r, g, b)."""
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(size, inset=0.0):
    """The sandbox in small: purple walls, a green circle risen to the top, a red box beside it, in
    the square left inside a margin of inset times the size, on black."""
    left, side = size * inset, size * (1 - 2 * inset)
    wall, border = (120, 0, 120), max(2, int(side) // 24)
    cx, cy, r = side * 0.38, side * 0.40, side * 0.22
    box = (side * 0.58, side * 0.10, side * 0.86, side * 0.38)

    def pixel(x, y):
        x, y = x - left, y - left
        if x < 0 or y < 0 or x >= side or y >= side:
            return (0, 0, 0)
        if x < border or y < border or x >= side - border or y >= side - border:
            return wall
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return (0, 255, 0)
        if box[0] <= x < box[2] and box[1] <= y < box[3]:
            return (0xBF, 0x25, 0x45)
        return (0, 0, 0)
    return png(size, pixel)


def png_size(path):
    """A PNG file's width and height, from its header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"web-app.py: {path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def description(page):
    """The page's meta description, which the manifest repeats."""
    with open(page) as f:
        found = re.search(r'<meta name="description" content="([^"]*)">', f.read())
    return html.unescape(found.group(1)) if found else ""


def write(path, data):
    if isinstance(data, str):
        data = data.encode()
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def main():
    folder, name, template = sys.argv[1:4]
    icons = [f"icon-{size}.png" for size in ICON_SIZES]
    for size, file in zip(ICON_SIZES, icons):
        write(os.path.join(folder, file), icon(size))
    # A maskable icon is cut to any shape inside a circle of 80 % of its side: the picture lies
    # in the square that circle holds, about 57 % of the side.
    maskable, size = MASKABLE
    write(os.path.join(folder, maskable), icon(size, inset=0.22))
    manifest = {
        "id": "./", "name": name, "short_name": name, "description": description(os.path.join(folder, "index.html")),
        "start_url": "./", "scope": "./", "display": "standalone",
        "orientation": "landscape", "background_color": "#000000", "theme_color": "#000000",
        "icons": [{"src": file, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size, file in zip(ICON_SIZES, icons)] +
                 [{"src": maskable, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "maskable"}],
        "screenshots": [{"src": file, "sizes": "%dx%d" % png_size(os.path.join(folder, file)), "type": "image/png",
                         "form_factor": form} for file, form in SCREENSHOTS if os.path.exists(os.path.join(folder, file))],
    }
    write(os.path.join(folder, "manifest.webmanifest"), json.dumps(manifest, indent=2) + "\n")
    files = PAGE_FILES + ["manifest.webmanifest"] + icons + [maskable]
    digest = hashlib.sha256()
    for file in files:
        with open(os.path.join(folder, file), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    worker = open(template).read()
    worker = worker.replace("@CACHE@", f"{name}-{digest.hexdigest()[:16]}")
    worker = worker.replace("@FILES@", ", ".join(json.dumps(f) for f in ["./"] + files))
    write(os.path.join(folder, "sw.js"), worker)


if __name__ == "__main__":
    main()
