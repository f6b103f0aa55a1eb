#!/usr/bin/python3
"""The benchmark's web line: make bench's settled 2000-body pile stepped in headless Chromium beside
the native step, one after the other in this run (pileStep.cpp, built both ways); the page's time to
its first frame after it starts loading from 127.0.0.1, in fresh browsers; and its first visit over
a slow network, on a laptop and on a phone, served as make web-run serves the site (compressed)
beside the files as they are, in turn.

    web_bench.py NATIVE_PILE_STEP PILE_SITE SITE [--page sandbox] [--loads 5] [--slow-loads 5]
                 [--slow-only] [--log FILE]

--slow-only measures the slow network's first visits alone (the first two are then not used).
NATIVE_PILE_STEP runs on the display it
is given (make bench gives a private one). Which step it is at goes to stderr, the report to stdout,
and what the programs and pages logged is added to FILE.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import devtools  # noqa: E402


# A slow mobile network, as Lighthouse's mobile profile has it: bytes a second down and up, and the
# milliseconds from a request to its answer's headers.
SLOW_NETWORK = dict(downloadThroughput=1.6e6 / 8, uploadThroughput=750e3 / 8, latency=150)
# name: CSS pixels, device pixel ratio, a phone's browser and touch screen, how many times slower
# its processor is than this machine's (Chromium's CPU throttling).
PROFILES = {
    "laptop": (1366, 657, 1, False, 1),
    "phone": (390, 844, 3, True, 4),
}


def results(lines):
    """"key value..." lines as a dict of key -> the rest."""
    return dict(line.split(" ", 1) for line in lines if " " in line)


def spread(value):
    median, p10, p90, _ = value.split()
    return float(median), f"{float(median):7.3f} [{float(p10):.3f}-{float(p90):.3f}]"


class Server:
    def __init__(self, folder):
        self.process, self.url = devtools.serve(folder)
        if not self.url:
            sys.exit(f"web_bench: could not serve {folder}")

    def close(self):
        self.process.terminate()
        self.process.wait()


def open_page(browser=None, profile=None):
    """A new tab of browser, or of a fresh one, and the browser: a 1280 x 720 view, or the profile's
    device on the slow network."""
    browser = browser or devtools.Browser()
    if not profile:
        return browser.new_page(1280, 720, 1), browser
    width, height, ratio, phone, slower = PROFILES[profile]
    page = browser.new_page(width, height, ratio)
    # A visitor's browser has long made its GPU process; a fresh one makes it now, not during the visit.
    page.evaluate("!!document.createElement('canvas').getContext('webgl')")
    page.view(width, height, ratio, mobile=phone)
    page.touch_screen(phone)
    page.call("Emulation.setCPUThrottlingRate", rate=slower)
    page.call("Network.emulateNetworkConditions", offline=False, **SLOW_NETWORK)
    return page, browser


def arrive(page, browser, wait_for, timeout, log):
    """Returns once wait_for(page) holds, the page having been sent somewhere; what it logged goes
    to log."""
    url = page.evaluate("location.href")
    try:
        page.wait_for(url, lambda: wait_for(page), timeout=timeout)
    except AssertionError:
        browser.close()
        fail(log, f"{url} did not get there", page)
    page.take_events()
    log.write(f"--- web_bench: {url}\n" + "".join(line + "\n" for line in page.console + page.errors))
    log.flush()


def load(url, wait_for, timeout, log, browser=None):
    """Loads url in a new tab of browser, or of a fresh one; returns the page once wait_for(page)
    holds, and the browser. What the page logged goes to log."""
    page, browser = open_page(browser)
    page.navigate(url)
    arrive(page, browser, wait_for, timeout, log)
    return page, browser


def fail(log, what, page=None):
    if page:
        page.take_events()
        log.write("".join(line + "\n" for line in page.console + page.errors))
    log.close()
    sys.exit(f"web_bench: {what} (all it logged is in {log.name})")


def first_frame(page, log):
    """The page's first frame, ms after it started loading; fails the bench if it is not running."""
    if devtools.page_state(page) != "running":
        fail(log, f"{page.evaluate('location.href')} is {devtools.page_state(page)}", page)
    return page.evaluate("sandboxPage.firstFrame")


def slow_first_visits(site, page_name, loads, log):
    """The page's first frame and download over the slow network, each visit in a fresh browser, on
    each profile, from the site as served (its compressed copies) and from a copy of it without them
    (the files as they are), the two in turn: {(profile, form): [ms...]} and {(profile, form): bytes}."""
    print(f"web bench: {page_name}/ over a slow network, {loads} fresh visits for each profile and each "
          "way of serving it", file=sys.stderr)
    plain = tempfile.mkdtemp(prefix="sandbox-web-bench.")
    shutil.copytree(site, os.path.join(plain, "site"), ignore=shutil.ignore_patterns("*.gz", "*.br"))
    servers = {"as they are": Server(os.path.join(plain, "site")), "compressed": Server(site)}
    times, downloads = {}, {}
    try:
        for n in range(loads):
            for profile in PROFILES:
                # Each round in the other order, so that neither form always goes first.
                for form in sorted(servers, reverse=n % 2 == 1):
                    page, browser = open_page(profile=profile)
                    page.navigate(f"{servers[form].url}{page_name}/")
                    arrive(page, browser, lambda p: devtools.page_state(p) != "loading", 120, log)
                    times.setdefault((profile, form), []).append(first_frame(page, log))
                    downloads[profile, form] = sum(page.downloads.values())
                    browser.close()
    finally:
        for server in servers.values():
            server.close()
        shutil.rmtree(plain)
    return times, downloads


def least_most(times):
    return f"{statistics.median(times):.0f} [{min(times):.0f}-{max(times):.0f}]"


def report_slow(times, downloads, page_name, loads):
    """Prints the slow network's first visits; returns the machine-readable line's fields."""
    down, up = SLOW_NETWORK["downloadThroughput"] * 8e-6, SLOW_NETWORK["uploadThroughput"] * 8e-3
    print(f"  {page_name}/, a first visit over a slow network ({down:g} Mbit/s down, {up:g} kbit/s up, "
          f"{SLOW_NETWORK['latency']} ms to each answer), each in a fresh browser, the two ways in turn:")
    print(f"  first frame, ms after the page starts loading, median [least-most] of {loads}; bytes downloaded, "
          "headers included")
    fields = []
    for profile, (width, height, density, _, slower) in PROFILES.items():
        plain, packed = times[profile, "as they are"], times[profile, "compressed"]
        share = statistics.median(packed) / statistics.median(plain)
        device = f"{profile} {width} x {height} at ratio {density}" + (f", CPU {slower}x slower" if slower > 1 else "")
        print(f"    {device + ':':42} the files as they are {least_most(plain)} "
              f"({downloads[profile, 'as they are']}), compressed {least_most(packed)} "
              f"({downloads[profile, 'compressed']}); compressed/as_they_are {share:.2f}")
        fields.append(f"{profile}_first_frame_ms={statistics.median(packed):.0f} "
                      f"{profile}_first_frame_as_they_are_ms={statistics.median(plain):.0f} "
                      f"{profile}_compressed/as_they_are={share:.2f}")
    return " ".join(fields)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("native")
    parser.add_argument("pile_site")
    parser.add_argument("site")
    parser.add_argument("--page", default="sandbox")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--slow-loads", type=int, default=5)
    parser.add_argument("--slow-only", action="store_true")
    parser.add_argument("--log", default="web_bench.log")
    args = parser.parse_args()
    log = open(args.log, "a")

    if args.slow_only:
        slow = report_slow(*slow_first_visits(args.site, args.page, args.slow_loads, log), args.page, args.slow_loads)
        print(f"bench web-slow page={args.page} {slow}")
        log.close()
        return 0

    print("web bench: make bench's 2000-body pile (seed 2024, settled), stepped natively, then in Chromium "
          "(WebAssembly);", file=sys.stderr)
    run = subprocess.run([args.native], capture_output=True, text=True)
    log.write(f"--- web_bench: {args.native}\n{run.stdout}{run.stderr}")
    if run.returncode != 0:
        fail(log, f"{args.native} failed with status {run.returncode}")
    native = results(run.stdout.splitlines())
    server = Server(args.pile_site)
    try:
        page, browser = load(f"{server.url}pile/", lambda p: devtools.page_state(p) in ("stopped", "error"), 600, log)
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
                page, browser = load(f"{server.url}{args.page}/", lambda p: devtools.page_state(p) != "loading", 60, log, browser)
                times.append(first_frame(page, log))
                if times is cold:  # a new tab of the browser has the page from its offline copy
                    downloads = page.downloads
            browser.close()
    finally:
        server.close()
    download = sum(downloads.values())
    files = ", ".join(f"{url.rsplit('/', 1)[-1] or 'index'} {size}" for url, size in sorted(downloads.items()))
    visits = slow_first_visits(args.site, args.page, args.slow_loads, log)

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
    print(f"  downloads {download} bytes as served, headers included ({files})")
    slow = report_slow(*visits, args.page, args.slow_loads)
    print(f"bench web page={args.page} web_step_ms={web_step:.3f} native_step_ms={native_step:.3f} "
          f"web_step/native_step={web_step / native_step:.3f} first_frame_ms={statistics.median(cold):.0f} "
          f"first_frame_warm_ms={statistics.median(warm):.0f} download_bytes={download} {slow}")
    log.close()
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
