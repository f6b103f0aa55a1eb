#!/usr/bin/python3
"""The benchmark's web line: make bench's settled 2000-body pile stepped in headless Chromium beside
the native step, one after the other in this run (pileStep.cpp, built both ways); the page's time to
its first frame after it starts loading from 127.0.0.1, in fresh browsers; and the bytes a browser
downloads for the page.

    web_bench.py NATIVE_PILE_STEP PILE_SITE SITE [--page sandbox] [--loads 5] [--log FILE]

NATIVE_PILE_STEP runs on the display it is given (make bench gives a private one). Which step it is
at goes to stderr, the report to stdout, and what the programs and pages logged is added to FILE.
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import devtools  # noqa: E402

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")


def results(lines):
    """"key value..." lines as a dict of key -> the rest."""
    return dict(line.split(" ", 1) for line in lines if " " in line)


def spread(value):
    median, p10, p90, _ = value.split()
    return float(median), f"{float(median):7.3f} [{float(p10):.3f}-{float(p90):.3f}]"


class Server:
    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, os.path.join(SCRIPTS, "web-serve.py"), folder],
                                        stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url:
            sys.exit(f"web_bench: could not serve {folder}")

    def close(self):
        self.process.terminate()
        self.process.wait()


def load(url, wait_for, timeout, log, browser=None):
    """Loads url in a new tab of browser, or of a fresh one; returns the page once wait_for(page)
    holds, and the browser. What the page logged goes to log."""
    browser = browser or devtools.Browser()
    page = browser.new_page(1280, 720, 1)
    page.navigate(url)
    try:
        page.wait_for(url, lambda: wait_for(page), timeout=timeout)
    except AssertionError:
        browser.close()
        fail(log, f"{url} did not get there", page)
    page.take_events()
    log.write(f"--- web_bench: {url}\n" + "".join(line + "\n" for line in page.console + page.errors))
    log.flush()
    return page, browser


def fail(log, what, page=None):
    if page:
        page.take_events()
        log.write("".join(line + "\n" for line in page.console + page.errors))
    log.close()
    sys.exit(f"web_bench: {what} (all it logged is in {log.name})")


def state(page):
    return page.evaluate("window.sandboxPage ? sandboxPage.state : 'loading'")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("native")
    parser.add_argument("pile_site")
    parser.add_argument("site")
    parser.add_argument("--page", default="sandbox")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--log", default="web_bench.log")
    args = parser.parse_args()
    log = open(args.log, "a")

    print("web bench: make bench's 2000-body pile (seed 2024, settled), stepped natively, then in Chromium "
          "(WebAssembly);", file=sys.stderr)
    run = subprocess.run([args.native], capture_output=True, text=True)
    log.write(f"--- web_bench: {args.native}\n{run.stdout}{run.stderr}")
    if run.returncode != 0:
        fail(log, f"{args.native} failed with status {run.returncode}")
    native = results(run.stdout.splitlines())
    server = Server(args.pile_site)
    try:
        page, browser = load(f"{server.url}pile/", lambda p: state(p) in ("stopped", "error"), 600, log)
        web = results(page.console)
        browser.close()
    finally:
        server.close()
    if "step" not in web:
        fail(log, "the pile page printed no step")
    web_step, web_cell = spread(web["step"])
    native_step, native_cell = spread(native["step"])
    same = all(web.get(k) == native.get(k) for k in ("bodies", "digest"))

    print(f"web bench: the page {args.page}/ loaded {args.loads} times, each in a fresh browser and then "
          "again in a new tab of it", file=sys.stderr)
    server = Server(args.site)
    cold, warm, downloads = [], [], {}
    try:
        for _ in range(args.loads):
            browser = None
            for times in (cold, warm):
                page, browser = load(f"{server.url}{args.page}/", lambda p: state(p) != "loading", 60, log, browser)
                if state(page) != "running":
                    fail(log, f"{args.page} is {state(page)}")
                times.append(page.evaluate("sandboxPage.firstFrame"))
                if times is cold:  # a new tab of the browser has the page from its offline copy
                    downloads = page.downloads
            browser.close()
    finally:
        server.close()
    download = sum(downloads.values())
    files = ", ".join(f"{url.rsplit('/', 1)[-1] or 'index'} {size}" for url, size in sorted(downloads.items()))
    # What a server that compresses would send instead; ours sends the files as they are.
    folder = os.path.join(args.site, args.page)
    gzipped = sum(len(gzip.compress(open(os.path.join(folder, name), "rb").read(), 9)) for name in os.listdir(folder))

    print("\nweb: make bench's 2000-body pile stepped by b2World::Step(1/60, 40, 20), ms, median [p10-p90],")
    print("     natively and in headless Chromium (WebAssembly), one after the other in this run:")
    print(f"  native step {native_cell}   web step {web_cell}   web_step/native_step {web_step / native_step:.3f}")
    made = "made the same on both sides" if same else \
        f"NOT made the same (digests {native.get('digest')} natively, {web.get('digest')} in the browser)"
    print(f"  the pile: {web.get('bodies')} bodies, {made}; "
          f"settled, natively {native.get('awake')} awake and {native.get('contacts')} contacts, "
          f"in the browser {web.get('awake')} and {web.get('contacts')}; "
          f"the world after the rounds {native.get('world')} natively, {web.get('world')} in the browser")
    print(f"  {args.page}/ from 127.0.0.1: first frame, ms after the page starts loading, median [least-most] "
          f"of {args.loads}:")
    print(f"    in a fresh browser {statistics.median(cold):.0f} [{min(cold):.0f}-{max(cold):.0f}], "
          f"in a new tab of it {statistics.median(warm):.0f} [{min(warm):.0f}-{max(warm):.0f}]")
    print(f"  downloads {download} bytes as served, headers included ({files}); {gzipped} bytes of files "
          "if gzipped")
    print(f"bench web page={args.page} web_step_ms={web_step:.3f} native_step_ms={native_step:.3f} "
          f"web_step/native_step={web_step / native_step:.3f} first_frame_ms={statistics.median(cold):.0f} "
          f"first_frame_warm_ms={statistics.median(warm):.0f} download_bytes={download}")
    log.close()
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
