#!/usr/bin/env python3
"""Makes a page of the web build installable and able to open offline: beside FOLDER's index.html,
index.js and index.wasm it writes the icons (drawn here), the web app manifest and the service
worker, whose cache is named by a digest of all those files.

    web-app.py FOLDER NAME SW_TEMPLATE

Files whose content is already what it would write are left alone.
"""
import hashlib
import json
import os
import struct
import sys
import zlib

PAGE_FILES = ["index.html", "index.js", "index.wasm"]
ICON_SIZES = [192, 512]


def png(size, pixel):
    """A size x size RGB PNG, pixel(x, y) giving each pixel's (r, g, b)."""
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(size):
    """The sandbox in small: purple walls, a green circle risen to the top, a red box beside it."""
    wall, border = (120, 0, 120), max(2, size // 24)
    cx, cy, r = size * 0.38, size * 0.40, size * 0.22
    box = (size * 0.58, size * 0.10, size * 0.86, size * 0.38)

    def pixel(x, y):
        if x < border or y < border or x >= size - border or y >= size - border:
            return wall
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return (0, 255, 0)
        if box[0] <= x < box[2] and box[1] <= y < box[3]:
            return (0xBF, 0x25, 0x45)
        return (0, 0, 0)
    return png(size, pixel)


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
    manifest = {
        "name": name, "short_name": name, "start_url": "./", "scope": "./", "display": "standalone",
        "orientation": "landscape", "background_color": "#000000", "theme_color": "#000000",
        "icons": [{"src": file, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size, file in zip(ICON_SIZES, icons)],
    }
    write(os.path.join(folder, "manifest.webmanifest"), json.dumps(manifest, indent=2) + "\n")
    files = PAGE_FILES + ["manifest.webmanifest"] + icons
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
