#!/usr/bin/python3
"""A page of the web build as a user meets it: loaded from a local server into headless Chromium at a
device pixel ratio, driven with keys and the mouse through the DevTools protocol, looked at through
screenshots, its status block read back with the desktop test's bitmap-font reader, and ended with
Escape. Any console error, uncaught exception or failed load fails it.

    web_e2e.py SITE PAGE --reader STATUS_READER [--ratio R] [--started LINE] [--shot PNG]

The sandbox scenario runs on any page that behaves like the sandbox (its own, and the test's probe);
LINE is the console line that says the program has set up. The repulsion scenario loads the example,
sees it move and stops it. --shot keeps a screenshot of the page with bodies in it.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

WALL = (120, 0, 120)
BLACK = (0, 0, 0)
GREEN = (0, 255, 0)
RED = (0xBF, 0x25, 0x45)
BALL = (0xF5, 0xA6, 0x23)  # the repulsion example's balls
WIDTH, HEIGHT = 1280, 720  # the canvas, CSS pixels
STATUS_X, STATUS_BASELINE, STATUS_LINES = 20, 30, 6


class Picture:
    """A screenshot of the canvas, converted to a binary PPM, read at CSS pixels."""

    def __init__(self, png, ratio):
        self.ppm = png[:-4] + ".ppm"
        subprocess.run(["convert", png, "-depth", "8", f"ppm:{self.ppm}"], check=True)
        with open(self.ppm, "rb") as f:
            magic, width, height, depth = f.readline(), *map(int, f.readline().split()), int(f.readline())
            assert magic.strip() == b"P6" and depth == 255, f"{png}: not an 8-bit picture"
            self.width, self.height, self.rgb = width, height, f.read()
        self.ratio = ratio

    def pixel(self, x, y):
        """The colour at CSS pixel x, y: its top-left device pixel."""
        at = 3 * (int(y * self.ratio) * self.width + int(x * self.ratio))
        return tuple(self.rgb[at:at + 3])

    def has_colour(self, colour, top=1, bottom=40):
        """Any pixel of this colour in the CSS rows top to bottom: by default those under the top wall."""
        wanted = bytes(colour)
        rows = self.rgb[3 * self.width * int(top * self.ratio):3 * self.width * int((bottom + 1) * self.ratio)]
        at = rows.find(wanted)
        while at >= 0 and at % 3:
            at = rows.find(wanted, at + 1)
        return at >= 0

    def at_css_pixels(self):
        """The picture with one device pixel of each CSS pixel: what the reader reads at ratio 1."""
        if self.ratio == 1:
            return self.ppm
        step, width, height = int(self.ratio), self.width // int(self.ratio), self.height // int(self.ratio)
        out = bytearray(3 * width * height)
        for y in range(height):
            row = self.rgb[3 * self.width * y * step:3 * self.width * (y * step + 1)]
            line = memoryview(out)[3 * width * y:3 * width * (y + 1)]
            for c in range(3):
                line[c::3] = row[c::3 * step][:width]
        path = self.ppm[:-4] + "-css.ppm"
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height) + out)
        return path


class Run:
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(args.scripts, "web-serve.py"), args.site],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.url = self.server.stdout.readline().strip()
        if not self.url:
            raise AssertionError(f"the server did not start: {self.server.stderr.read()}")
        self.browser = devtools.Browser()
        self.page = self.browser.new_page(WIDTH, HEIGHT, args.ratio)
        self.shots = 0
        self.last_shot = None

    def close(self):
        self.browser.close()
        self.server.terminate()
        self.server.wait()

    def shot(self):
        self.shots += 1
        self.last_shot = os.path.join(self.work, f"shot{self.shots}.png")
        self.page.screenshot(self.last_shot, clip=dict(x=0, y=0, width=WIDTH, height=HEIGHT))
        return Picture(self.last_shot, self.args.ratio)

    def status(self):
        picture = self.shot()
        out = subprocess.run([self.args.reader, picture.at_css_pixels(), str(STATUS_X), str(STATUS_BASELINE),
                              str(STATUS_LINES)], capture_output=True, text=True, check=True).stdout
        return out.splitlines()

    def wait_status(self, line):
        self.page.wait_for(f'"{line}" in the status', lambda: line in self.status())

    def page_state(self):
        """The page's state and status line; "loading" also before its script has run."""
        return self.page.evaluate("window.sandboxPage ? [sandboxPage.state, document.getElementById('status')"
                                  ".textContent] : ['loading', '']")

    def load(self, folder):
        self.page.navigate(f"{self.url}{folder}/")
        self.page.wait_for("the first frame", lambda: self.page_state()[0] != "loading", timeout=60)
        state, text = self.page_state()
        assert state == "running", f"the page is {state}: {text!r}"
        assert text == "", f"status line while running: {text!r}"
        ratio, width, height = self.page.evaluate("[devicePixelRatio, canvas.width, canvas.height]")
        r = self.args.ratio
        assert ratio == r, f"device pixel ratio {ratio}, not {r}"
        assert (width, height) == (WIDTH * r, HEIGHT * r), \
            f"the canvas's backing store is {width}x{height}, not {WIDTH * r:g}x{HEIGHT * r:g}"

    def stop(self):
        self.page.key("Escape")
        self.page.wait_for("the page to say it stopped", lambda: self.page_state() == ["stopped", "stopped"])

    def sandbox(self):
        """What the desktop end-to-end test does, in the browser."""
        page = self.page
        self.load(self.args.page)
        if self.args.started:
            page.wait_for(f'the console line "{self.args.started}"', lambda: self.args.started in page.console)

        # A black canvas with the walls along its top and left edges.
        page.wait_for("the first frame with walls", lambda: self.shot().pixel(0, 0) == WALL)
        picture = self.shot()
        for x, y, colour, what in [(0, 0, WALL, "top-left corner"), (640, 0, WALL, "top edge"),
                                   (0, 360, WALL, "left edge"), (640, 360, BLACK, "middle")]:
            assert picture.pixel(x, y) == colour, f"{what} is {picture.pixel(x, y)}, not {colour}"
        self.wait_status("Total Bodies: 1")

        # Five circles and three boxes at the mouse; upper case does nothing.
        page.mouse("moved", 640, 400)
        for key in "cccccbbbCB":
            page.key(key)
        self.wait_status("Total Bodies: 9")
        assert "Total Joints: 0" in self.status(), f"joints after spawning: {self.status()}"
        # They rise to the top wall, before the press below, whose big circle could hold one down.
        page.wait_for("green and red bodies against the top wall",
                      lambda: (lambda p: p.has_colour(GREEN) and p.has_colour(RED))(self.shot()))

        # A held press makes a big circle and grabs it: the walls, 9 shapes and the grab anchor.
        page.mouse("pressed", 640, 400)
        self.wait_status("Total Bodies: 11")
        assert "Total Joints: 1" in self.status(), f"no joint while held: {self.status()}"
        # The held circle follows the cursor, and lands where it is at either pixel ratio.
        for x in (680, 720, 760, 800, 840, 880, 900):
            page.mouse("moved", x, 450, held=True)
            time.sleep(0.05)
        page.wait_for("the held circle under the cursor", lambda: self.shot().pixel(900, 450) == GREEN)
        if self.args.shot:
            shutil.copy(self.last_shot, self.args.shot)
        page.mouse("released", 900, 450)
        self.wait_status("Total Joints: 0")
        fps = self.status()[-1]
        assert re.fullmatch(r"FPS: [0-9]+\.[0-9]", fps), f"frame rate line: {fps!r}"

        # t goes to the browser's full screen and back.
        page.key("t")
        page.wait_for("full screen", lambda: page.evaluate("document.fullscreenElement === canvas"))
        page.key("t")
        page.wait_for("the end of full screen", lambda: page.evaluate("document.fullscreenElement === null"))
        self.stop()

    def repulsion(self):
        """The example loads, moves (its balls fall onto the pegs and the floor) and stops."""
        self.load(self.args.page)
        page = self.page
        page.wait_for("the example's bodies", lambda: self.shot().has_colour(BALL, bottom=HEIGHT - 2))
        time.sleep(1)
        if self.args.shot:
            self.shot()
            shutil.copy(self.last_shot, self.args.shot)
        self.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("page")
    parser.add_argument("--reader", required=True)
    parser.add_argument("--scenario", choices=("sandbox", "repulsion"), default="sandbox")
    parser.add_argument("--ratio", type=float, default=1)
    parser.add_argument("--started")
    parser.add_argument("--shot")
    parser.add_argument("--scripts", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                          "..", "..", "scripts"))
    args = parser.parse_args()
    if args.ratio == int(args.ratio):
        args.ratio = int(args.ratio)
    name = f"{args.page} at ratio {args.ratio:g}"
    work = tempfile.mkdtemp(prefix="sandbox-web-e2e.")
    run = None
    try:
        run = Run(args, work)
        getattr(run, args.scenario)()
        run.page.take_events()
        assert not run.page.errors, "errors on the page:\n  " + "\n  ".join(run.page.errors)
    except (AssertionError, RuntimeError) as failure:
        print(f"web-e2e: FAIL: {name}: {failure}", file=sys.stderr)
        if run:
            run.page.take_events()
            print("--- console:\n" + "\n".join(run.page.console), file=sys.stderr)
            if run.page.errors:
                print("--- errors:\n" + "\n".join(run.page.errors), file=sys.stderr)
            if run.last_shot:
                kept = os.path.abspath(f"web-e2e-failure-{args.page}-{args.ratio:g}.png")
                shutil.copy(run.last_shot, kept)
                print(f"--- last screenshot: {kept}", file=sys.stderr)
        print("web-e2e: 0 passed, 1 failed")
        return 1
    finally:
        if run:
            run.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"web-e2e: {name}: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
