"""Headless Chromium for the browser test and the benchmark, driven through its DevTools protocol.

Each Browser is a Chromium of its own: its own new profile, its own debugging port (the one it
picks and writes into the profile), no network of its own beyond what a page asks for, nothing on
any display. A Page is one tab of it, attached as a flat session; it keeps its console messages, its errors
(console errors, uncaught exceptions, failed loads) and what it downloaded.
"""
import base64
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import websocket  # python3-websocket


def find_chromium():
    """The browser: $SANDBOX_CHROMIUM, else chromium on PATH (Debian's package)."""
    for candidate in (os.environ.get("SANDBOX_CHROMIUM"), "chromium", "chromium-browser"):
        if candidate and shutil.which(candidate):
            return shutil.which(candidate)
    raise RuntimeError("no Chromium: install Debian's chromium (bash scripts/install-deps.sh web) "
                       "or set SANDBOX_CHROMIUM to a Chromium or Chrome program")


def serve(folder):
    """folder served on 127.0.0.1 as make web-run serves it (scripts/web-serve.py): the server's
    process, to terminate, and the site's URL, empty where it did not start."""
    server = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web-serve.py")
    process = subprocess.Popen([sys.executable, server, folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True, start_new_session=True)
    return process, process.stdout.readline().strip()


def page_state(page):
    """The sandbox page's own state: "loading" until its script has said, then what it says."""
    return page.evaluate("window.sandboxPage ? sandboxPage.state : 'loading'")


class Browser:
    def __init__(self, timeout=30, flags=()):
        """flags: more of Chromium's command-line switches, such as --disable-webgl."""
        self.profile = tempfile.mkdtemp(prefix="sandbox-chromium.")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w+")
        args = [
            find_chromium(), "--headless", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-default-browser-check", "--mute-audio", "--hide-scrollbars",
            # WebGL in software, which is all a machine without a GPU has.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            f"--user-data-dir={self.profile}", "--remote-debugging-port=0", *flags, "about:blank",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while not (os.path.exists(port_file) and len(open(port_file).read().split()) == 2):
            if self.process.poll() is not None or time.monotonic() > deadline:
                output = self.output()
                self.close()
                raise RuntimeError(f"Chromium did not start:\n{output}")
            time.sleep(0.05)
        port, path = open(port_file).read().split()
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=timeout,
                                                  suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []  # (session, method, params) not yet handed to a page

    def call(self, method, session=None, **params):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        message = {"id": next(self.ids), "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == message["id"]:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append((reply.get("sessionId"), reply["method"], reply.get("params", {})))

    def new_page(self, width, height, ratio):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Page(self, session, width, height, ratio)

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab: load, evaluate, input, screenshots; what went wrong in it is in errors."""

    # Key events as a keyboard sends them: key, code, Windows key code, text.
    KEYS = {"Escape": ("Escape", "Escape", 27, "")}

    def __init__(self, browser, session, width, height, ratio):
        self.browser, self.session = browser, session
        self.errors = []
        self.console = []  # every console message's text, in order
        self.log = []  # every message of the browser's own about the page (interventions, warnings...), in order
        self.downloads = {}  # URL -> bytes received for it, headers included
        self.requests = {}  # request id -> URL, until it has finished
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(f"{domain}.enable")
        self.view(width, height, ratio)

    def call(self, method, **params):
        result = self.browser.call(method, self.session, **params)
        self.take_events()
        return result

    def take_events(self):
        kept = []
        for session, method, params in self.browser.events:
            if session != self.session:
                kept.append((session, method, params))
            elif method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                self.console.append(text)
                if params["type"] in ("error", "assert"):
                    self.errors.append(f"console.{params['type']}: {text}")
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                self.errors.append("exception: " + details.get("exception", {}).get("description", details["text"]))
            elif method == "Network.requestWillBeSent":
                self.requests[params["requestId"]] = params["request"]["url"]
            elif method == "Network.loadingFinished" and params["requestId"] in self.requests:
                url = self.requests.pop(params["requestId"])
                self.downloads[url] = self.downloads.get(url, 0) + int(params["encodedDataLength"])
            elif method == "Log.entryAdded":
                entry = params["entry"]
                line = f"{entry['source']}: {entry['text']} {entry.get('url', '')}".rstrip()
                self.log.append(f"{entry['level']}: {line}")
                if entry["level"] == "error":
                    self.errors.append(line)
        self.browser.events = kept

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, what, check, timeout=30):
        """Polls check() until it is true; the page runs its frames meanwhile."""
        deadline = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.1)

    def frames(self, count):
        """Returns once the page has drawn count more animation frames: the test's way to let the
        program run for a while, whatever the machine's speed."""
        self.evaluate("new Promise((done) => { let left = %d; const next = () => --left > 0 ? "
                      "requestAnimationFrame(next) : done(); requestAnimationFrame(next); })" % count)

    def view(self, width, height, ratio, mobile=False):
        """The page's view in CSS pixels at a device pixel ratio, as a screen of that size shows it;
        mobile: as a phone's or tablet's browser lays pages out, by their viewport's declaration."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=mobile, screenWidth=width, screenHeight=height)

    def touch_screen(self, on):
        """A touch screen as the primary pointer (a coarse one), or the mouse again."""
        self.call("Emulation.setTouchEmulationEnabled", enabled=on, maxTouchPoints=5)

    def touch(self, kind, *points):
        """kind: start, move, end or cancel; points: (x, y) CSS pixels of the page, or (x, y, id),
        every finger that is on the screen after the event: a finger left out of a move lifts, and
        an end lifts them all."""
        fingers = [dict(x=p[0], y=p[1], id=p[2] if len(p) > 2 else 0) for p in points]
        self.call("Input.dispatchTouchEvent", type=f"touch{kind.capitalize()}", touchPoints=fingers)

    def offline(self, on):
        """The network off (every request fails at once), or on again."""
        self.call("Network.emulateNetworkConditions", offline=on, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)

    def key(self, name):
        """A key pressed and released, as a keyboard types it: a letter (upper case with shift held),
        or a name from KEYS."""
        if name in self.KEYS:
            key, code, vk, text = self.KEYS[name]
        else:
            key, code, vk, text = name, f"Key{name.upper()}", ord(name.upper()), name
        down = dict(key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                    modifiers=8 if name.isupper() else 0)
        if text:
            self.call("Input.dispatchKeyEvent", type="keyDown", text=text, unmodifiedText=text, **down)
        else:
            self.call("Input.dispatchKeyEvent", type="rawKeyDown", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", **down)

    def mouse(self, kind, x, y, held=False):
        """kind: moved, pressed or released, at CSS pixel x, y of the page; held: a button is down."""
        button = "left" if held or kind != "moved" else "none"
        self.call("Input.dispatchMouseEvent", type=f"mouse{kind.capitalize()}", x=x, y=y, button=button,
                  buttons=1 if held or kind == "pressed" else 0, clickCount=0 if kind == "moved" else 1)

    def screenshot(self, path, clip=None, scale=1):
        """A PNG of what the page shows, the whole view or clip (CSS pixels), at device pixels times
        scale."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=scale)
        data = self.call("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
