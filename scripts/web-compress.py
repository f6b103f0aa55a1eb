#!/usr/bin/env python3
"""Writes every file of a folder of the web build also compressed, for a server that sends a
compressed copy as it is to a browser that accepts it (web-serve.py does): FILE.gz, and FILE.br
where Debian's brotli is installed.

    web-compress.py FOLDER

A copy newer than its file is up to date and left alone; a copy that would not be smaller than its
file (an already compressed PNG) is not kept. Each copy is written whole before it takes its name.
"""
import gzip
import os
import shutil
import subprocess
import sys

COPIES = {".gz": "gzip", ".br": "brotli"}


def compressed(path, coding):
    with open(path, "rb") as f:
        data = f.read()
    if coding == "gzip":
        return gzip.compress(data, 9, mtime=0)  # no time stamp: the same file, the same copy
    return subprocess.run(["brotli", "-c", "-q", "11", "--", path], stdout=subprocess.PIPE, check=True).stdout


def refresh(path, suffix, coding):
    """Brings path's copy up to date; returns the bytes a browser gets for path with the coding."""
    copy = path + suffix
    if os.path.exists(copy) and os.stat(copy).st_mtime_ns >= os.stat(path).st_mtime_ns:
        return os.path.getsize(copy)
    data = compressed(path, coding)
    if len(data) >= os.path.getsize(path):
        if os.path.exists(copy):
            os.remove(copy)
        return os.path.getsize(path)
    with open(copy + ".part", "wb") as f:
        f.write(data)
    os.replace(copy + ".part", copy)
    return len(data)


def main():
    folder = sys.argv[1]
    copies = {suffix: coding for suffix, coding in COPIES.items() if coding != "brotli" or shutil.which("brotli")}
    if ".br" not in copies:
        print("web-compress: no brotli (Debian's brotli package), so gzip copies only", file=sys.stderr)
    files, sizes, sent = 0, 0, dict.fromkeys(copies.values(), 0)
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            if name.endswith(tuple(COPIES)) or name.endswith(".part") or os.path.islink(path):
                continue
            files += 1
            sizes += os.path.getsize(path)
            for suffix, coding in copies.items():
                sent[coding] += refresh(path, suffix, coding)
    with_each = ", ".join(f"{size // 1000} kB with {coding}" for coding, size in sent.items())
    print(f"web-compress: {folder}: {files} files, {sizes // 1000} kB as they are, {with_each}")


if __name__ == "__main__":
    main()
