#!/usr/bin/python3
"""A page of the web build as a user meets it: loaded from a local server into headless Chromium at a
device pixel ratio, driven with keys and the mouse through the DevTools protocol, looked at through
screenshots, its status block read back with the desktop test's bitmap-font reader (or, where the
canvas is shown smaller than the window, by tesseract, as a person reads it), and ended with Escape.
Any console error, uncaught exception or failed load fails it.

    web_e2e.py SITE PAGE --reader STATUS_READER [--ratio R] [--started LINE] [--shot PNG] [--phone-shot PNG]

The sandbox scenario follows the desktop end-to-end test step by step; LINE is the console line that
says the program has set up. The repulsion scenario loads the example, sees its bodies and stops it.
The no-webgl scenario loads the page in a browser without WebGL, which the page says in words; the
broken-shader one in a browser whose WebGL compiles no fragment shader of the page's, which stops the
program before its first frame, as the page's line says.
--shot keeps a screenshot of the page with bodies in it, --phone-shot one of the repulsion example
on an upright phone.
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

WALL = (120, 0, 120)
BLACK = (0, 0, 0)
GREEN = (0, 255, 0)
RED = (0xBF, 0x25, 0x45)
BALL = (0xF5, 0xA6, 0x23)  # the repulsion example's balls
WIDTH, HEIGHT = 1280, 720  # the canvas, CSS pixels
STATUS_X, STATUS_BASELINE, STATUS_LINES = 20, 30, 6
# The status block's box in window pixels: its cells from 11 above the first baseline to 3 below the last.
STATUS_BOX = (STATUS_X - 4, STATUS_BASELINE - 14, STATUS_X + 8 * 22 + 4, STATUS_BASELINE + 5 * 13.6 + 7)


def read_words(png, cell_pixels):
    """The lines of light text on black in a PNG, read by tesseract: the picture greyed, its darkest
    text stretched to black on white and scaled to cells of some 40 pixels, as tesseract reads best."""
    ready = png[:-4] + "-ocr.png"
    subprocess.run(["convert", png, "-colorspace", "Gray", "-level", "0,27%", "-negate", "-resize",
                    f"{100 * 40 / cell_pixels:.1f}%", ready], check=True)
    out = subprocess.run(["tesseract", ready, "-", "--psm", "6"], capture_output=True, text=True, check=True).stdout
    return [line.strip() for line in out.splitlines() if line.strip()]


def status_lines(bodies, joints):
    """The status block's lines but the empty one, as patterns: the frame rate any, the bracketed
    keys of the help any word of up to four characters (tesseract reads the bitmap font's "[c]" as
    "Cc]", "[ol" or "Eel" even where it is drawn whole, and its colon and point as well as ";" and
    ","), all else to the letter."""
    def key(prefix, rest):
        return re.escape(prefix) + r"\S{1,4}" + re.escape(rest)
    return [key("Press ", " for circles"), key("Press ", " for blocks"),
            re.escape(f"Total Bodies: {bodies}"), re.escape(f"Total Joints: {joints}"), r"FPS[:;] [0-9]+[.,][0-9]"]


def status_misread(lines, bodies, joints):
    """What of the status block's lines read as lines was not read right; empty when it all was."""
    wanted = status_lines(bodies, joints)
    if len(lines) != len(wanted):
        return f"{len(lines)} lines, not {len(wanted)}: {lines}"
    wrong = [f"{line!r}" for line, pattern in zip(lines, wanted) if not re.fullmatch(pattern, line)]
    return ", ".join(wrong)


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

    def pixels(self):
        """Every pixel's colour, three bytes each, from the top row on."""
        return {self.rgb[at:at + 3] for at in range(0, len(self.rgb), 3)}

    def pixel(self, x, y):
        """The colour at CSS pixel x, y: its top-left device pixel."""
        at = 3 * (int(y * self.ratio) * self.width + int(x * self.ratio))
        return tuple(self.rgb[at:at + 3])

    def has_colour(self, colour, top=1, bottom=40, left=0, right=WIDTH - 1):
        """Any pixel of this colour in the CSS pixels from left, top to right, bottom: by default
        the rows under the top wall."""
        wanted = bytes(colour)
        r = self.ratio
        for y in range(int(top * r), int((bottom + 1) * r)):
            row = self.rgb[3 * (self.width * y + int(left * r)):3 * (self.width * y + int((right + 1) * r))]
            at = row.find(wanted)
            while at >= 0 and at % 3:
                at = row.find(wanted, at + 1)
            if at >= 0:
                return True
        return False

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
        self.site = args.site
        if args.device:  # a copy of its own, which the case builds anew
            self.site = os.path.join(work, "site")
            shutil.copytree(args.site, self.site, symlinks=True)
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(args.scripts, "web-serve.py"), self.site],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.url = self.server.stdout.readline().strip()
        if not self.url:
            raise AssertionError(f"the server did not start: {self.server.stderr.read()}")
        self.browser = devtools.Browser(flags=["--disable-webgl"] if args.scenario == "no-webgl" else ())
        if args.device:
            self.device = DEVICES[args.device]
            args.ratio = self.device.ratio
            self.page = self.browser.new_page(self.device.width, self.device.height, args.ratio)
            self.page.view(self.device.width, self.device.height, args.ratio, mobile=self.device.mobile)
            self.page.touch_screen(self.device.touch)
        else:
            self.page = self.browser.new_page(WIDTH, HEIGHT, args.ratio)
        self.shots = 0
        self.last_shot = None

    def close(self):
        self.browser.close()
        self.stop_server()

    def stop_server(self):
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait()

    def shot(self, clip=(WIDTH, HEIGHT)):
        """A picture of the canvas, or of the top-left corner of the view of the size clip."""
        self.shots += 1
        self.last_shot = os.path.join(self.work, f"shot{self.shots}.png")
        self.page.screenshot(self.last_shot, clip=dict(x=0, y=0, width=clip[0], height=clip[1]))
        return Picture(self.last_shot, self.args.ratio)

    def status(self):
        picture = self.shot()
        out = subprocess.run([self.args.reader, picture.at_css_pixels(), str(STATUS_X), str(STATUS_BASELINE),
                              str(STATUS_LINES)], capture_output=True, text=True, check=True).stdout
        return out.splitlines()

    def wait_status(self, line):
        self.page.wait_for(f'"{line}" in the status', lambda: line in self.status())

    def wait_console(self, line):
        # The page's messages come in with the answers to calls, so each look makes one.
        self.page.wait_for(f'the console line "{line}"', lambda: self.page.evaluate("true") and line in self.page.console)

    def page_state(self):
        """The page's state and status line; "loading" also before its script has run."""
        return self.page.evaluate("window.sandboxPage ? [sandboxPage.state, document.getElementById('status')"
                                  ".textContent] : ['loading', '']")

    def load(self, folder, sized=True):
        self.page.navigate(f"{self.url}{folder}/")
        self.wait_running()
        # The loading line goes with the first frame, and the canvas takes its room in the next.
        self.page.frames(2)
        if not sized:
            return
        r = self.args.ratio
        assert self.page.evaluate("devicePixelRatio") == r, f"device pixel ratio is not {r}"
        width, height = self.page.evaluate("[canvas.width, canvas.height]")
        assert (width, height) == (WIDTH * r, HEIGHT * r), \
            f"the canvas's backing store is {width}x{height}, not {WIDTH * r:g}x{HEIGHT * r:g}"

    def wait_running(self):
        self.page.wait_for("the first frame", lambda: self.page_state()[0] != "loading", timeout=60)
        state, text = self.page_state()
        assert state == "running", f"the page is {state}: {text!r}"
        assert text == "", f"status line while running: {text!r}"

    def stop(self):
        self.page.key("Escape")
        self.page.wait_for("the page to say it stopped", lambda: self.page_state() == ["stopped", "stopped"])

    def walls_at(self, picture, places):
        for x, y, colour, what in places:
            assert picture.pixel(x, y) == colour, f"{what} is {picture.pixel(x, y)}, not {colour}"

    def fullscreen(self, on, when=""):
        """Waits for the canvas to be in full screen, or out of it, on ten looks in a row three frames
        apart: the browser switches some time after it is asked, so one look could catch a switch
        that is still to come."""
        page = self.page
        check = f"document.fullscreenElement {'===' if on else '!=='} document.body"
        seen = 0

        def settled():
            nonlocal seen
            page.frames(3)
            seen = seen + 1 if page.evaluate(check) else 0
            return seen == 10
        # Thirty frames: on a very large screen drawn in software, under load, a second each.
        page.wait_for(("full screen" if on else "the end of full screen") + when, settled, timeout=90)

    def sandbox(self):
        """What the desktop end-to-end test does, in the browser."""
        page = self.page
        self.load(self.args.page)
        if self.args.started:
            self.wait_console(self.args.started)

        # A black canvas with the walls along its top and left edges; the right and bottom ones lie
        # just outside it, as in the desktop's window.
        page.wait_for("the first frame with walls", lambda: self.shot().pixel(0, 0) == WALL)
        self.walls_at(self.shot(), [(0, 0, WALL, "top-left corner"), (640, 0, WALL, "top edge"),
                                    (0, 360, WALL, "left edge"), (640, 360, BLACK, "middle"),
                                    (1279, 360, BLACK, "the canvas's right column"),
                                    (640, 719, BLACK, "its bottom row")])
        self.wait_status("Total Bodies: 1")

        # A circle and a box at the mouse, each at a place of its own; upper case does nothing.
        # Alone, each rises straight up to the top wall above where it was made.
        page.mouse("moved", 400, 400)
        page.key("c")
        page.key("C")
        page.mouse("moved", 880, 400)
        page.key("b")
        page.key("B")
        self.wait_status("Total Bodies: 3")
        page.wait_for("a green body against the top wall above x 400 and a red one above x 880",
                      lambda: (lambda p: p.has_colour(GREEN, left=390, right=410) and
                               p.has_colour(RED, left=870, right=890))(self.shot()))
        # Four circles and two boxes more, at one place: five circles and three boxes in all.
        page.mouse("moved", 640, 400)
        for key in "ccccbb":
            page.key(key)
        self.wait_status("Total Bodies: 9")
        assert "Total Joints: 0" in self.status(), f"joints after spawning: {self.status()}"
        # They rise to the top wall, before the press below, whose big circle could hold one down.
        page.wait_for("green and red bodies against the top wall",
                      lambda: (lambda p: p.has_colour(GREEN) and p.has_colour(RED))(self.shot()))

        # A held press makes a big circle and grabs it: the walls, 9 shapes and the grab anchor.
        page.mouse("moved", 640, 400)
        page.mouse("pressed", 640, 400)
        self.wait_status("Total Bodies: 11")
        assert "Total Joints: 1" in self.status(), f"no joint while held: {self.status()}"
        # The held circle follows the cursor, lands where it is at either pixel ratio, and hangs
        # there while the button is down.
        for x in (680, 720, 760, 800, 840, 880, 900):
            page.mouse("moved", x, 450, held=True)
            page.frames(3)
        page.wait_for("the held circle under the cursor", lambda: self.shot().pixel(900, 450) == GREEN)
        if self.args.shot:
            shutil.copy(self.last_shot, self.args.shot)
        page.frames(30)
        assert self.shot().pixel(900, 450) == GREEN, "the held circle left the cursor"
        # Let go, it flies off: up, with the pile, and away from the cursor, which stays.
        page.mouse("released", 900, 450)
        self.wait_status("Total Joints: 0")
        page.wait_for("the released circle to move on", lambda: self.shot().pixel(900, 450) == BLACK)
        fps = self.status()[-1]
        assert re.fullmatch(r"FPS: [0-9]+\.[0-9]", fps), f"frame rate line: {fps!r}"

        # t goes to the browser's full screen. On a screen larger than the canvas it fills the
        # screen, at the device pixel ratio, and the walls keep the size they were made at.
        r = self.args.ratio
        page.key("t")
        self.fullscreen(True)
        page.view(1600, 900, r)
        page.wait_for("a canvas the screen's size", lambda: page.evaluate("[canvas.width, canvas.height]")
                      == [1600 * r, 900 * r])
        page.frames(2)
        self.walls_at(self.shot(clip=(1600, 900)), [
            (0, 0, WALL, "top-left corner in full screen"), (1280, 360, WALL, "the right wall in full screen"),
            (640, 720, WALL, "the bottom wall in full screen"), (1440, 360, BLACK, "right of the walls"),
            (640, 810, BLACK, "below the walls")])
        # And back: t again, into the page's own place.
        page.key("t")
        self.fullscreen(False)
        page.view(WIDTH, HEIGHT, r)
        page.wait_for("the canvas's own size", lambda: page.evaluate("[canvas.width, canvas.height]")
                      == [WIDTH * r, HEIGHT * r])

        # A browser may refuse (a page in a frame that may not, a request it does not take for the
        # user's): the program says so and goes on, and the next t asks again.
        refused = "[warning] ofAppWebWindow: the browser refused to go to full screen"
        page.evaluate("window.realRequest = Element.prototype.requestFullscreen; Element.prototype.requestFullscreen"
                      " = () => Promise.reject(new TypeError('refused'))")
        page.key("t")
        self.wait_console(refused)
        page.evaluate("Element.prototype.requestFullscreen = realRequest")
        assert self.page_state() == ["running", ""], f"the page after a refusal: {self.page_state()}"
        page.key("t")
        self.fullscreen(True, " after a refusal")
        page.key("t")
        self.fullscreen(False, " after a refusal")

        # However fast t comes, the canvas ends as the number of presses says: full screen after
        # an odd number, where it was after an even one. Each case is a number of presses and the
        # frames between them.
        for presses, gap in [(2, 0), (3, 1), (30, 0), (31, 2)]:
            for _ in range(presses):
                page.key("t")
                if gap:
                    page.frames(gap)
            when = f" after {presses} presses {gap} frames apart"
            if presses % 2:
                self.fullscreen(True, when)
                page.key("t")
            self.fullscreen(False, when)

        # In full screen, Escape is the browser's: it leaves full screen, and the program goes on.
        page.key("t")
        self.fullscreen(True)
        page.key("Escape")
        self.fullscreen(False)
        assert self.page_state() == ["running", ""], f"the page after leaving full screen: {self.page_state()}"
        # Then Escape ends it, even with a body held.
        page.mouse("pressed", 640, 400)
        self.wait_status("Total Joints: 1")
        self.stop()

    def repulsion(self):
        """The example loads, moves (its balls fall onto the pegs and the floor) and stops."""
        self.load(self.args.page)
        page = self.page
        page.wait_for("the example's bodies", lambda: self.shot().has_colour(BALL, bottom=HEIGHT - 2))
        page.frames(60)
        if self.args.shot:
            self.shot()
            shutil.copy(self.last_shot, self.args.shot)
        if self.args.phone_shot:  # as an upright phone shows it, with its controls, at half its pixels
            d = DEVICES["phone"]
            page.view(d.width, d.height, d.ratio, mobile=True)
            page.touch_screen(True)
            page.frames(60)
            page.screenshot(self.args.phone_shot, scale=0.5, clip=dict(x=0, y=0, width=d.width, height=d.height))
        self.stop()

    def no_webgl(self):
        """Without WebGL the program cannot start, and the page's line says so in words, with what to do;
        the console has the program's own lines on it, and nothing else."""
        self.page.navigate(f"{self.url}{self.args.page}/")
        self.page.wait_for("the page to give up", lambda: self.page_state()[0] != "loading", timeout=60)
        state, line = self.page_state()
        assert state == "error" and "no WebGL" in line and "hardware acceleration" in line, \
            f"the page without WebGL is {state}: {line!r}"
        box = self.page.evaluate("(() => { const r = document.getElementById('status').getBoundingClientRect(); "
                                 "return [r.left, r.top, r.right, r.bottom]; })()")
        assert box[0] >= 0 and box[1] >= 0 and box[2] <= WIDTH and box[3] <= HEIGHT, f"the line is out of view: {box}"
        self.page.take_events()
        self.page.errors = [e for e in self.page.errors if not re.fullmatch(
            r"console\.error: \[(?: error | fatal )\] (ofAppWebWindow|ofSetupOpenGL): .*", e)]

    def broken_shader(self):
        """A shader that does not compile stops the program, which the page's line says: the check that
        comes after the program's set-up is not a failure left unsaid."""
        self.page.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "const shaderSource = WebGLRenderingContext.prototype.shaderSource;"
            "WebGLRenderingContext.prototype.shaderSource = function(shader, source) {"
            "  return shaderSource.call(this, shader, source.replace(/gl_FragColor/g, 'gl_FragColour')); };"))
        self.page.navigate(f"{self.url}{self.args.page}/")
        self.page.wait_for("the program to stop", lambda: self.page_state()[0] != "loading", timeout=60)
        assert self.page_state() == ["error", "stopped (status 1)"], f"the page is {self.page_state()}"
        assert self.page.evaluate("sandboxPage.firstFrame") is None, "the program drew a frame"
        fatal = "[ fatal ] ofGLRenderer: the fragment shader does not compile: "
        self.page.take_events()
        said = [e for e in self.page.errors if e.startswith(f"console.error: {fatal}")]
        assert len(said) == 1, f"not one line of the shader's failure: {self.page.errors}"
        # GL's log goes on over lines of its own.
        self.page.errors = [e for e in self.page.errors if e not in said and not e.startswith("console.error: ERROR: ")]


class Device:
    def __init__(self, width, height, ratio, mobile, touch, fullscreen=False):
        self.width, self.height, self.ratio = width, height, ratio
        self.mobile, self.touch, self.fullscreen = mobile, touch, fullscreen


# The screens the page must fit: CSS pixels, device pixel ratio, a phone's or tablet's browser, a
# touch screen as the primary pointer, and whether the case is played in full screen.
DEVICES = {
    "laptop": Device(1366, 657, 1, mobile=False, touch=False),
    "phone": Device(390, 844, 3, mobile=True, touch=True),
    "tablet": Device(1180, 820, 2, mobile=True, touch=True),
    "screen-4k": Device(3840, 2160, 2, mobile=False, touch=True, fullscreen=True),
    "screen-16k": Device(16384, 16384, 4, mobile=False, touch=True, fullscreen=True),
}
CLAMP_WARNING = "[warning] ofAppWebWindow: a "
NEW_BUILD = "!!document.querySelector('meta[name=build]')"  # the page of the case's new build
SHOT_SIDE = 2048  # the most device pixels a picture of the canvas takes across
COLUMN_SIDE, COLUMN_HEIGHT = 4, 40  # window pixels either side of a place and above it, where a shape made there rises


class Layout:
    """Where the page put the canvas (the box it covers, and the quarter turns clockwise it is shown at),
    the controls, the hint and the words, and what the window and its backing store are as the page
    sees them."""

    def __init__(self, page):
        self.__dict__.update(page.evaluate("""(() => {
            const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
            const gl = canvas.getContext('webgl');  // the program's own
            const controls = document.getElementById('controls'), hint = document.getElementById('hint');
            const text = document.getElementById('text');
            return {canvas: box(canvas), controls: box(controls), shown: getComputedStyle(controls).display !== 'none',
                    turns: parseInt(getComputedStyle(canvas).getPropertyValue('--quarter-turns')) || 0,
                    hint: getComputedStyle(hint).display === 'none' ? null : [hint.textContent, box(hint)],
                    text: [text.textContent, box(text), parseFloat(getComputedStyle(text).fontSize)],
                    upright: matchMedia('(aspect-ratio < 1)').matches, lock: sandboxPage.orientationLock,
                    status: box(document.getElementById('status')), backing: [canvas.width, canvas.height],
                    view: [innerWidth, innerHeight], scroll: [document.documentElement.scrollWidth,
                    document.documentElement.scrollHeight, scrollX, scrollY],
                    zoom: [visualViewport.scale, visualViewport.offsetLeft, visualViewport.offsetTop],
                    viewport: [...gl.getParameter(gl.MAX_VIEWPORT_DIMS)], ratio: devicePixelRatio,
                    fullscreen: document.fullscreenElement === document.body,
                    names: [...controls.querySelectorAll('button')].map((b) => [b.textContent, box(b)])};
        })()"""))

    def size(self):
        """The canvas's own CSS size, before the page turns it."""
        width, height = self.canvas[2:]
        return (height, width) if self.turns % 2 else (width, height)

    def window(self):
        """The program's window in window pixels: its own outside full screen, the screen's at the
        scale that keeps the window in view inside."""
        width, height = self.size()
        if not self.fullscreen:
            return WIDTH, HEIGHT
        scale = min(1, width / WIDTH, height / HEIGHT)
        return round(width / scale), round(height / scale)

    def wanted_backing(self):
        """The canvas's CSS size at the pixel ratio, or at as many pixels as the window has where
        that is more, halves rounded up."""
        width, height = self.size()
        w, h = self.window()
        density = max(self.ratio, w / width, h / height)
        return [int(side * density + 0.5) for side in (width, height)]

    def to_page(self, x, y):
        """Window pixel x, y as CSS pixels of the page."""
        left, top, width, height = self.canvas
        w, h = self.window()
        u, v = x / w, y / h  # across and down the canvas, then as the page turned it
        u, v = [(u, v), (1 - v, u), (1 - u, 1 - v), (v, 1 - u)][self.turns % 4]
        return left + u * width, top + v * height


class DeviceCase:
    """The sandbox on one of the DEVICES: the page fits it, a finger holds, drags and throws a circle,
    the controls (on a touch screen) make circles and boxes and switch full screen, and the page
    opens again with the network off."""

    def __init__(self, run):
        self.run, self.page, self.device = run, run.page, run.device

    def layout(self):
        return Layout(self.page)

    def shot(self, layout):
        """The canvas, not turned, at no more than SHOT_SIDE device pixels across, read in window pixels."""
        left, top, width, height = layout.canvas
        scale = min(1, SHOT_SIDE / (width * layout.ratio))
        run = self.run
        run.shots += 1
        run.last_shot = os.path.join(run.work, f"shot{run.shots}.png")
        self.page.screenshot(run.last_shot, clip=dict(x=left, y=top, width=width, height=height), scale=scale)
        return Picture(run.last_shot, width * layout.ratio * scale / layout.window()[0])

    def colour_at(self, x, y, layout=None):
        """The colour at window pixel x, y: of the device pixel there, from a picture of it alone."""
        left, top = (layout or self.layout()).to_page(x, y)
        run = self.run
        path = os.path.join(run.work, "pixel.png")
        self.page.screenshot(path, clip=dict(x=left, y=top, width=1, height=1))
        return Picture(path, 1).pixel(0, 0)

    def column_has(self, colour, x, y, layout=None):
        """Whether colour is in the column of window pixels COLUMN_SIDE either side of x, from COLUMN_HEIGHT
        above y down to y: a shape made at x, y and rising is there for a while, however small it is drawn."""
        layout = layout or self.layout()
        (x0, y0), (x1, y1) = layout.to_page(x - COLUMN_SIDE, y - COLUMN_HEIGHT), layout.to_page(x + COLUMN_SIDE, y)
        left, top, right, bottom = min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)
        path = os.path.join(self.run.work, "column.png")
        self.page.screenshot(path, clip=dict(x=left, y=top, width=right - left, height=bottom - top))
        return bytes(colour) in Picture(path, 1).pixels()

    def wait_made(self, what, colour, x, y, make):
        """Calls make() and waits for colour in the column of column_has, looked for in each frame the
        program draws as soon as it is drawn: a small shape made there rises off it within some twenty
        frames, fewer than a loaded machine's screenshots may take."""
        layout = self.layout()
        window_w, window_h = layout.window()
        scale_x, scale_y = layout.backing[0] / window_w, layout.backing[1] / window_h
        left, top = int((x - COLUMN_SIDE) * scale_x), int((y - COLUMN_HEIGHT) * scale_y)
        width = max(1, math.ceil((x + COLUMN_SIDE) * scale_x) - left)
        height = max(1, math.ceil(y * scale_y) - top)
        # Read after the program's frame callback, before the browser shows and clears what it drew.
        self.page.evaluate("""((x, y, w, h, rgb) => {
            const gl = canvas.getContext('webgl');  // the program's own
            const pixels = new Uint8Array(4 * w * h), raf = window.requestAnimationFrame;
            window.seenInColumn = false;
            window.requestAnimationFrame = (callback) => raf((time) => {
                callback(time);
                if (window.seenInColumn) return;
                gl.readPixels(x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
                for (let i = 0; i < pixels.length && !window.seenInColumn; i += 4)
                    window.seenInColumn = pixels[i] === rgb[0] && pixels[i + 1] === rgb[1] && pixels[i + 2] === rgb[2];
                if (window.seenInColumn) window.requestAnimationFrame = raf;
            });
        })(%d, %d, %d, %d, %s)""" % (left, layout.backing[1] - top - height, width, height, list(colour)))
        make()
        self.page.wait_for(what, lambda: self.page.evaluate("window.seenInColumn"))

    def check_fit(self, when):
        """Nothing scrolls or is zoomed, the canvas is whole in view in the window's proportions, as large
        as fits and no larger than the window outside full screen, and its backing store is its CSS size
        times the pixel ratio, or what WebGL draws of that."""
        page, d = self.page, self.device
        layout = self.layout()
        view_w, view_h = layout.view
        scroll_w, scroll_h, scroll_x, scroll_y = layout.scroll
        where = f" ({when})"
        assert (view_w, view_h) == (d.width, d.height), f"the page is laid out {view_w}x{view_h}{where}"
        assert scroll_w <= view_w and scroll_h <= view_h and scroll_x == 0 and scroll_y == 0, \
            f"the page scrolls: {scroll_w}x{scroll_h} in {view_w}x{view_h}, at {scroll_x}, {scroll_y}{where}"
        assert layout.zoom == [1, 0, 0], f"the page is zoomed or panned: scale, left, top {layout.zoom}{where}"
        left, top, width, height = layout.canvas
        assert left >= 0 and top >= 0 and left + width <= view_w + 0.01 and top + height <= view_h + 0.01, \
            f"the canvas {layout.canvas} is not whole in the {view_w}x{view_h} view{where}"
        assert layout.shown == d.touch, f"controls {'hidden' if d.touch else 'shown'} on this screen{where}"
        self.check_turn(layout, where)
        # What the canvas may take: the view less what lies beside it (the controls' column) or under it
        # (the hint, the controls, the line); the words take only what is left after all of them.
        items = [box for box in (layout.controls if layout.shown else None, layout.hint and layout.hint[1], layout.status)
                 if box and box[2] > 0 and box[3] > 0]
        beside = [b for b in items if b[0] >= left + width - 0.01]
        below = [b for b in items if b not in beside and b[1] >= top + height - 0.01]
        assert len(beside) + len(below) == len(items), f"{items} over the canvas {layout.canvas}{where}"
        if layout.fullscreen:  # all of it, up to what lies beside and under it
            room_w = min([b[0] for b in beside], default=view_w) - left
            room_h = min([b[1] for b in below], default=view_h) - top
            assert abs(width - room_w) < 1 and abs(height - room_h) < 1, \
                f"the canvas is {width}x{height} in full screen, not the {room_w}x{room_h} it has{where}"
        else:
            room_w, room_h = view_w - sum(b[2] for b in beside), view_h - sum(b[3] for b in below)
            assert abs(width / height - WIDTH / HEIGHT) < 0.01, f"the canvas is {width}x{height}, not 16:9{where}"
            assert width <= WIDTH and height <= HEIGHT, f"the canvas is {width}x{height}, larger than the window{where}"
            fits = min(WIDTH, room_w, room_h * WIDTH / HEIGHT)
            assert abs(width - fits) < 1, f"the canvas is {width} wide where {fits:.1f} fits{where}"
        wanted = layout.wanted_backing()
        if layout.backing != wanted:
            # What WebGL draws: within its viewport, in the canvas's proportions, and said once.
            page.take_events()
            warned = [line for line in page.console if line.startswith(CLAMP_WARNING)]
            bw, bh = layout.backing
            assert bw < wanted[0] and bh < wanted[1] and bw <= layout.viewport[0] and bh <= layout.viewport[1], \
                f"the backing store is {layout.backing}, not {wanted} nor within WebGL's {layout.viewport}{where}"
            assert abs(bw / bh - wanted[0] / wanted[1]) < 0.01, f"the backing store {layout.backing} is out of proportion{where}"
            assert page.evaluate("canvas.getContext('webgl').drawingBufferWidth") == bw, f"WebGL draws less than {bw}{where}"
            assert len(warned) == 1, f"the limit said {len(warned)} times: {warned}{where}"
        return layout

    def check_turn(self, layout, where):
        """Upright, a touch screen's page says in one line under the canvas that turning the device shows
        the world larger. In full screen the world lies across the screen's long side: the page has
        asked the browser to lock the screen to landscape and, where it was not let, turned the picture
        itself a quarter clockwise, the window landscape within it."""
        upright = self.device.touch and layout.upright
        assert bool(layout.hint) == upright, f"the hint {'missing' if upright else 'shown'}: {layout.hint}{where}"
        if upright and not layout.fullscreen:
            text, (x, y, w, h) = layout.hint
            assert "Turn the device" in text and y >= layout.canvas[1] + layout.canvas[3] - 0.01 and h < 40, \
                f"the hint is not one line under the canvas: {layout.hint}{where}"
        if layout.fullscreen and self.device.touch:
            assert layout.lock in ("locked", "no lock in this browser") or layout.lock.startswith("refused"), \
                f"the page's lock to landscape: {layout.lock}{where}"
            assert not (layout.lock == "locked" and layout.upright), f"locked to landscape, and upright{where}"
        turned = layout.fullscreen and upright
        assert layout.turns == (1 if turned else 0), f"the canvas is shown at {layout.turns} quarter turns{where}"
        if turned:
            (w, h), (_, _, box_w, box_h) = layout.size(), layout.canvas
            assert w > h and box_h > box_w, f"the world is not landscape across the screen: {w}x{h} in {box_w}x{box_h}{where}"

    def read_status(self, bodies, joints):
        """Where the screen shows the canvas on fewer pixels than the window has (a laptop's, a phone's),
        the status block reads right off it, as a person reads it (tesseract). The page's words are
        the same text, and where they are shown, on an upright phone, they are at least 12 CSS pixels
        and read right as well."""
        layout = self.layout()
        path = os.path.join(self.run.work, "status.png")
        across = layout.size()[0]
        if across * layout.ratio < layout.window()[0]:
            (x0, y0), (x1, y1) = layout.to_page(*STATUS_BOX[:2]), layout.to_page(*STATUS_BOX[2:])
            self.page.screenshot(path, clip=dict(x=x0, y=y0, width=x1 - x0, height=y1 - y0))
            wrong = status_misread(read_words(path, 14 * across / layout.window()[0] * layout.ratio), bodies, joints)
            assert not wrong, f"the canvas's status, {across:g} CSS pixels across, reads wrong: {wrong}"
        words, (x, y, w, h), size = layout.text
        wrong = status_misread([line for line in words.splitlines() if line], bodies, joints)
        assert not wrong, f"the page's words are not the status: {words!r}: {wrong}"
        shown = w > 1 and h > 1
        if self.device.touch and layout.upright:
            assert shown, f"no words on an upright phone: {layout.text}"
        if not shown:
            return
        view_w, view_h = layout.view
        assert x >= 0 and y >= 0 and x + w <= view_w + 0.01 and y + h <= view_h + 0.01, f"the words out of view: {layout.text}"
        left, top, width, height = layout.canvas
        assert x >= left + width - 0.01 or y >= top + height - 0.01, f"the words over the canvas: {layout.text}"
        assert size >= 12, f"the words are {size} CSS pixels"
        # The lines are short: a picture of the first 30 characters' width, at no more than 2 pixels a CSS pixel.
        scale = min(1, 2 / layout.ratio)
        self.page.screenshot(path, clip=dict(x=x, y=y, width=min(w, 30 * size), height=h), scale=scale)
        wrong = status_misread(read_words(path, size * layout.ratio * scale), bodies, joints)
        assert not wrong, f"the page's words read wrong: {wrong}"

    def wait_colour(self, what, x, y, colour):
        self.page.wait_for(what, lambda: self.colour_at(x, y) == colour)

    def throw(self):
        """A finger on the canvas holds a new big circle, drags it, keeps it and throws it; a second
        finger meanwhile makes nothing, and a pinch does not zoom the page."""
        page = self.page
        layout = self.layout()
        at = lambda x, y, finger=0: (*layout.to_page(x, y), finger)
        self.wait_colour("the walls' first frame", 640, 400, BLACK)
        page.touch("start", at(640, 400))
        self.wait_colour("the big circle under the finger", 640, 400, GREEN)
        second = at(200, 600, 1)
        page.touch("start", at(640, 400), second)
        for x in (680, 720, 760, 800, 840, 880, 900):
            page.touch("move", at(x, 450), second)
            page.frames(3)
        self.wait_colour("the held circle under the finger", 900, 450, GREEN)
        page.frames(30)
        picture = self.shot(self.layout())
        assert picture.pixel(900, 450) == GREEN, "the held circle left the finger"
        assert picture.pixel(200, 600) == BLACK, "the second finger made a circle"
        # The second finger spreads away from the first: a pinch, which must not zoom the page.
        for step in range(1, 6):
            page.touch("move", at(900, 450), at(200 - 30 * step, 600 + 10 * step, 1))
        page.touch("end")  # lifted: it flies on with the pile, and the place is empty again
        self.wait_colour("the thrown circle to fly on", 900, 450, BLACK)
        assert self.layout().zoom == [1, 0, 0], "a finger on the canvas zoomed or panned the page"

    def fingers(self, when):
        """Up to five fingers at once, put down, moved and lifted in every order, on the canvas: the
        console says nothing of them, and the page neither pans nor zooms."""
        page = self.page
        layout = self.layout()
        page.take_events()
        said, logged = len(page.console), len(page.log)
        places = [(200, 200), (1000, 250), (400, 600), (1100, 600), (640, 100)]
        for count in range(1, 6):
            down = []
            for finger in range(count):
                x, y = places[(finger + count) % len(places)]
                down.append((*layout.to_page(x, y), finger))
                page.touch("start", *down)
            for step in range(1, 3):
                page.touch("move", *[(x + 9 * step * (i % 2 * 2 - 1), y + 7 * step, i) for i, (x, y, _) in enumerate(down)])
            while len(down) > 1:  # the first finger down lifts first, then the rest, one by one
                down.pop(0 if count % 2 else -1)
                page.touch("move", *down)
            page.touch("cancel" if count == 3 else "end")
        page.frames(3)
        page.take_events()
        heard = page.console[said:] + page.log[logged:]
        assert heard == [], f"the console spoke of fingers ({when}): {heard}"
        assert self.layout().zoom == [1, 0, 0], f"fingers zoomed or panned the page ({when})"

    def bodies(self):
        lines = [line for line in self.run.status() if line.startswith("Total Bodies: ")]
        assert lines, f"no body count in the status: {self.run.status()}"
        return int(lines[0].split()[-1])

    def one_press_a_tap(self):
        """Where the status can be read (the window at its own scale, at a whole pixel ratio), a tap on
        the canvas makes one big circle, not a second one from the mouse events a browser makes up."""
        layout = self.layout()
        if layout.window()[0] != round(layout.canvas[2]) or layout.ratio != int(layout.ratio) or \
                layout.backing != layout.wanted_backing():
            return
        before = self.bodies()
        self.page.touch("start", layout.to_page(1100, 300))
        self.page.touch("end")
        self.run.wait_status(f"Total Bodies: {before + 1}")
        self.page.frames(30)
        assert self.bodies() == before + 1, f"a tap made {self.bodies() - before} bodies"

    def tap(self, name):
        """A finger on the control named so, put down and lifted."""
        self.hold(name)
        self.page.touch("end")

    def hold(self, name):
        """A finger put down on the control named so."""
        layout = self.layout()
        found = [box for text, box in layout.names if text == name]
        assert found, f"no control {name!r} among {[text for text, _ in layout.names]}"
        x, y, w, h = found[0]
        self.page.touch("start", (x + w / 2, y + h / 2))

    def controls(self):
        """Circle and Box make their shapes where the finger last was; held, Circle repeats; Full
        screen switches. That place is a fresh one, away from the thrown circle: a finger put there
        and cancelled leaves its big circle to rise away, as a lifted one does."""
        x, y = 300, 600
        page = self.page
        page.touch("start", self.layout().to_page(x, y))
        self.wait_colour("the big circle under the finger", x, y, GREEN)
        page.touch("cancel")
        page.wait_for("the cancelled finger's circle to rise away", lambda: not self.column_has(GREEN, x, y))
        for name, colour in (("Circle (c)", GREEN), ("Box (b)", RED)):
            self.wait_made(f"{name} to make its shape where the finger was", colour, x, y, lambda: self.tap(name))
            layout = self.layout()
            page.wait_for(f"{name}'s shape to rise", lambda: not self.column_has(colour, x, y, layout))
        # A held Circle makes one circle after another: the place keeps one for well over the time one
        # circle takes to rise off it, and it empties soon after the finger lifts.
        layout = self.layout()
        self.hold("Circle (c)")
        page.wait_for("the held Circle's first circle", lambda: self.column_has(GREEN, x, y, layout))
        page.evaluate("new Promise((done) => setTimeout(done, 1000))")  # past the repeat's delay
        greens = 0
        for _ in range(10):
            page.frames(6)
            greens += self.column_has(GREEN, x, y, layout)
        page.touch("end")
        assert greens >= 9, f"a held Circle made its circles {greens} of 10 looks 6 frames apart"
        page.wait_for("the last circle of the hold to rise", lambda: not self.column_has(GREEN, x, y, layout))

    def turn(self):
        """The device turned a quarter and back: the page fits each way at once, and fingers on it
        turned are as quiet as upright."""
        d = self.device
        for turned in (True, False):
            d.width, d.height = d.height, d.width
            self.page.view(d.width, d.height, d.ratio, mobile=d.mobile)
            self.page.frames(3)
            self.check_fit(f"turned to {d.width}x{d.height}")
            if turned:
                self.fingers(f"turned to {d.width}x{d.height}")

    def middle(self):
        """Before any pointer has been on the canvas, Circle (or c) makes its circle in the middle of the
        window, not in its corner."""
        if self.device.touch:
            self.wait_made("Circle's circle before any touch, in the middle", GREEN, 640, 360,
                           lambda: self.tap("Circle (c)"))
        else:
            self.wait_made("c's circle before any mouse event, in the middle", GREEN, 640, 360,
                           lambda: self.page.key("c"))

    def switch_fullscreen(self, on):
        self.tap("Full screen (t)")
        self.run.fullscreen(on, " by the control")

    def play(self):
        run, page, d = self.run, self.page, self.device
        run.load(run.args.page, sized=False)
        if run.args.started:
            run.wait_console(run.args.started)
        self.check_fit("loaded")
        self.read_status(bodies=1, joints=0)
        self.middle()
        if d.fullscreen:
            self.switch_fullscreen(True)
            page.frames(3)
            layout = self.check_fit("full screen")
            assert layout.window()[0] >= WIDTH and layout.window()[1] >= HEIGHT
            # The walls keep the size they were made at, wholly in view, where the backing store has
            # a pixel for each of the window's (WebGL's limit may leave it fewer, and lines thinner).
            walls = layout.backing[0] >= layout.window()[0]
            for x, y, colour, what in [] if not walls else [(640, 0, WALL, "top wall"), (0, 360, WALL, "left wall"),
                                       (1280, 360, WALL, "right wall"), (640, 720, WALL, "bottom wall"),
                                       (640, 360, BLACK, "the middle")]:
                seen = self.colour_at(x, y, layout)
                assert seen == colour, f"{what} in full screen is {seen}, not {colour}"
        if not d.touch:
            # A mouse and keys first, as a laptop has them; then its touch screen.
            layout = self.layout()
            page.mouse("moved", *layout.to_page(400, 400))
            self.wait_made("c's circle at the mouse", GREEN, 400, 400, lambda: page.key("c"))
            page.mouse("pressed", *layout.to_page(640, 600))
            self.wait_colour("the big circle under the mouse", 640, 600, GREEN)
            page.mouse("released", *layout.to_page(640, 600))
        self.throw()
        self.one_press_a_tap()
        if not d.touch:
            page.touch_screen(True)
            page.frames(3)
            d.touch = True
            self.check_fit("with the touch screen")
        self.controls()
        if run.args.shot:
            page.screenshot(run.args.shot, scale=min(1, SHOT_SIDE / (d.width * d.ratio)),
                            clip=dict(x=0, y=0, width=d.width, height=d.height))
        # After the looks at places the big circles of the fingers could still cover.
        self.fingers("full screen" if d.fullscreen else "loaded")
        if d.mobile and not d.fullscreen:
            self.turn()
        self.switch_fullscreen(not d.fullscreen)
        page.frames(3)
        self.check_fit("switched by the control")
        if not d.fullscreen:
            # In full screen on a smaller screen the window keeps the world whole in view: a finger
            # at its bottom middle holds a circle there.
            layout = self.layout()
            page.touch("start", layout.to_page(640, 650))
            self.wait_colour("a circle under the finger in full screen", 640, 650, GREEN)
            page.touch("end")
        if d.mobile:  # a phone's or a tablet's full screen; the large screens' other layout is a laptop's
            self.fingers("full screen")
        self.switch_fullscreen(d.fullscreen)
        self.offline()

    def offline(self):
        """With the page kept by its service worker on this first visit, it opens again with the
        network off and the server gone; a new build served meanwhile replaces the copy."""
        run, page = self.run, self.page
        ready = "navigator.serviceWorker.ready.then((r) => !!r.active && r.active.state === 'activated')"
        page.wait_for("the service worker", lambda: page.evaluate(ready))
        caches = "caches.keys()"
        first = page.evaluate(caches)
        assert len(first) == 1, f"caches after the first visit: {first}"
        # A new build: another page, and so another worker, whose cache is named anew. Opened again,
        # the page comes from the old copy, the new worker takes over, and the page loads again from it.
        folder = os.path.join(run.site, run.args.page)
        with open(os.path.join(folder, "index.html")) as f:
            html = f.read()
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(html.replace("<head>", '<head>\n<meta name="build" content="new">', 1))
        subprocess.run([sys.executable, os.path.join(run.args.scripts, "web-app.py"), folder, run.args.page,
                        os.path.join(run.args.scripts, "..", "web", "sw.js")], check=True)
        page.navigate(page.evaluate("location.href"))

        def new_build_running():
            try:  # the page is loaded twice meanwhile
                return page.evaluate(f"!!window.sandboxPage && sandboxPage.state === 'running' && {NEW_BUILD}")
            except RuntimeError:
                return False
        page.wait_for("the new build's page", new_build_running)
        page.wait_for("the new build's copy alone", lambda: (lambda names: len(names) == 1 and names != first)(
            page.evaluate(caches)) and page.evaluate(ready))
        manifest = page.evaluate("fetch('manifest.webmanifest').then((r) => r.json())")
        assert manifest["display"] == "standalone" and manifest["orientation"] == "landscape", manifest
        for entry in manifest["icons"]:
            size = page.evaluate("new Promise((done) => { const i = new Image(); i.onload = () => done(i.width + 'x' + "
                                 "i.height); i.onerror = () => done('broken'); i.src = '%s'; })" % entry["src"])
            assert size == entry["sizes"], f"icon {entry['src']} is {size}, not {entry['sizes']}"
        run.stop_server()
        page.offline(True)
        page.navigate(page.evaluate("location.href"))
        run.wait_running()
        assert page.evaluate(NEW_BUILD), "the old build offline"
        # The top wall's line, faded where the browser draws the canvas smaller than the window.
        page.wait_for("the walls again, offline", lambda: (lambda r, g, b: g == 0 and r == b and r >= 40)(
            *self.colour_at(640, 0)))
        page.frames(10)
        run.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("page")
    parser.add_argument("--reader", required=True)
    parser.add_argument("--scenario", choices=("sandbox", "repulsion", "no-webgl", "broken-shader"), default="sandbox")
    parser.add_argument("--device", choices=sorted(DEVICES))
    parser.add_argument("--ratio", type=float, default=1)
    parser.add_argument("--started")
    parser.add_argument("--shot")
    parser.add_argument("--phone-shot")
    parser.add_argument("--scripts", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                          "..", "..", "scripts"))
    args = parser.parse_args()
    if args.ratio == int(args.ratio):
        args.ratio = int(args.ratio)
    name = f"{args.page} on the {args.device}" if args.device else f"{args.page} at ratio {args.ratio:g}"
    work = tempfile.mkdtemp(prefix="sandbox-web-e2e.")
    run = None
    try:
        run = Run(args, work)
        if args.device:
            DeviceCase(run).play()
        else:
            getattr(run, args.scenario.replace("-", "_"))()
        run.page.take_events()
        assert not run.page.errors, "errors on the page:\n  " + "\n  ".join(run.page.errors)
    except (AssertionError, RuntimeError) as failure:
        print(f"web-e2e: FAIL: {name}: {failure}", file=sys.stderr)
        if run:
            run.page.take_events()
            print("--- console:\n" + "\n".join(run.page.console), file=sys.stderr)
            if run.page.errors:
                print("--- errors:\n" + "\n".join(run.page.errors), file=sys.stderr)
            kept = os.path.abspath(f"web-e2e-failure-{args.page}-{args.device or args.ratio}.png")
            if args.device:  # the whole view as it is now
                d = run.device
                try:
                    run.page.screenshot(kept, clip=dict(x=0, y=0, width=d.width, height=d.height),
                                        scale=min(1, SHOT_SIDE / (d.width * d.ratio)))
                    print(f"--- the view at the end: {kept}", file=sys.stderr)
                except RuntimeError:
                    pass
            elif run.last_shot:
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
