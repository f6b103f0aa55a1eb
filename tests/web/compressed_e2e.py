#!/usr/bin/python3
"""The sandbox's page in headless Chromium from make web-run's server, on the site as make web
writes it, compressed copies and all: each of the page's files comes over the wire as the copy the
browser takes (brotli; gzip for a browser that takes only that; the file itself for one that takes
neither), the program runs from them, and the offline copy its service worker keeps from the brotli
answers opens it again with the network off and the server gone.

    compressed_e2e.py SITE
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

PAGE = "sandbox"
FILES = ["index.html", "index.js", "index.wasm"]
STARTED = "[notice ] ofxPhysicsWorld:: - world created -"
# The Accept-Encoding the page's requests carry (None: Chromium's own, which takes brotli), and the
# copy they get.
CASES = [(None, ".br"), ("gzip, deflate", ".gz"), ("identity", "")]


def run(site, server, url, accept, suffix):
    folder = os.path.join(site, PAGE)
    browser = devtools.Browser()
    try:
        page = browser.new_page(1280, 720, 1)
        if accept is not None:
            page.call("Network.setExtraHTTPHeaders", headers={"Accept-Encoding": accept})
        page.navigate(f"{url}{PAGE}/")
        running(page)
        sizes = page.evaluate("Object.fromEntries([...performance.getEntriesByType('navigation'), "
                              "...performance.getEntriesByType('resource')].map((e) => [e.name.split('/').pop() "
                              "|| 'index.html', [e.encodedBodySize, e.decodedBodySize]]))")
        for name in FILES:
            path = os.path.join(folder, name)
            sent = os.path.getsize(path + suffix)
            assert sizes.get(name) == [sent, os.path.getsize(path)], \
                f"{name}: {sizes.get(name)} bytes on the wire and decoded, not [{sent}, {os.path.getsize(path)}]"
        if suffix == ".br":
            offline(page, folder, server)
        page.take_events()
        assert not page.errors, "errors on the page:\n  " + "\n  ".join(page.errors)
    finally:
        browser.close()


def running(page):
    page.wait_for("the first frame", lambda: devtools.page_state(page) != "loading", timeout=60)
    state = page.evaluate("sandboxPage.state")
    assert state == "running", f"the page is {state}: {page.evaluate('document.body.innerText')!r}"
    page.wait_for(f'the console line "{STARTED}"', lambda: page.evaluate("true") and STARTED in page.console)


def offline(page, folder, server):
    ready = "navigator.serviceWorker.ready.then((r) => !!r.active && r.active.state === 'activated')"
    page.wait_for("the service worker", lambda: page.evaluate(ready))
    urls = ["./" if name == "index.html" else name for name in FILES]
    kept = page.evaluate("caches.keys().then((names) => caches.open(names[0])).then((cache) => Promise.all(%s.map("
                         "(url) => cache.match(url).then((r) => r.arrayBuffer()).then((b) => b.byteLength))))"
                         % json.dumps(urls))
    files = [os.path.getsize(os.path.join(folder, name)) for name in FILES]
    assert kept == files, f"the offline copy holds {kept} bytes of {FILES}, not the files' {files}"
    server.terminate()
    server.wait()
    page.offline(True)
    page.console.clear()
    page.navigate(page.evaluate("location.href"))
    running(page)


def main():
    site = sys.argv[1]
    for accept, suffix in CASES:
        name = f"the page served {'as it is' if not suffix else 'with ' + suffix}"
        server, url = devtools.serve(site)
        try:
            if not url:
                raise RuntimeError(f"the server did not start on {site}")
            run(site, server, url, accept, suffix)
        except (AssertionError, RuntimeError) as failure:
            print(f"compressed-e2e: FAIL: {name}: {failure}", file=sys.stderr)
            return 1
        finally:
            if server.poll() is None:
                server.terminate()
                server.wait()
            server.stdout.close()
        print(f"compressed-e2e: {name}: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
