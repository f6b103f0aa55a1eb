#!/usr/bin/python3
"""Lighthouse (from the npm registry, installed into the web build's tree) on a page of the web build,
served from 127.0.0.1 as make web-run serves it, in headless Chromium with WebGL in software: its
category scores and what its mobile profile (a mid phone: the CPU 4 times slower, a slow 4G network,
simulated) sees of the start-up, the longest tasks above all, for make lighthouse and docs/.

    lighthouse.py LIGHTHOUSE SITE [--page sandbox] [--runs 3] [--check]

LIGHTHOUSE is its command-line program. Each run is a fresh browser, mobile then desktop; the report
gives each run's figures and the medians. --check runs the mobile profile once and fails unless
accessibility, best practices and SEO score 100: those audits look at what the page is, not at how
fast the machine is, so the browser test can hold them; the timings are for reading, as make bench's.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
HELD = ("accessibility", "best-practices", "seo")  # the categories --check holds at 100


def run_lighthouse(lighthouse, url, preset, out):
    """One run's report, as Lighthouse's JSON."""
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    command = [lighthouse, url, "--quiet", "--output=json", f"--output-path={out}", f"--chrome-flags={' '.join(flags)}"]
    if preset:
        command.append(f"--preset={preset}")
    env = dict(os.environ, CHROME_PATH=devtools.find_chromium())
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0 or not os.path.exists(out):
        raise RuntimeError(f"lighthouse failed ({done.returncode}): {done.stderr.strip()[-2000:]}")
    with open(out) as f:
        return json.load(f)


def figures(report, origin):
    """What a run says: the scores out of 100, the start-up's timings and its longest tasks, the
    page's own (its document and its script) apart from the browser's."""
    audits = report["audits"]
    def ms(name):  # nan where the audit could not tell
        value = audits[name].get("numericValue")
        return float("nan") if value is None else round(value)
    tasks = audits["long-tasks"].get("details", {}).get("items", [])
    own = [t for t in tasks if t["url"].startswith(origin)]
    return {
        "scores": {name: round(100 * (c["score"] or 0)) for name, c in report["categories"].items()},
        "first contentful paint ms": ms("first-contentful-paint"),
        "total blocking time ms": ms("total-blocking-time"),
        "max potential first input delay ms": ms("max-potential-fid"),
        "longest task ms": round(max([t["duration"] for t in tasks], default=0)),
        "longest task of the page ms": round(max([t["duration"] for t in own], default=0)),
        "the page's long tasks": [f"{t['url'][len(origin):] or '/'} {round(t['duration'])}" for t in own
                                         if t["duration"] > 100],
        "failed audits": sorted(a["id"] for a in audits.values() if a.get("score") is not None and a["score"] < 1 and
                                a.get("scoreDisplayMode") == "binary"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lighthouse")
    parser.add_argument("site")
    parser.add_argument("--page", default="sandbox")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    server = subprocess.Popen([sys.executable, os.path.join(SCRIPTS, "web-serve.py"), args.site], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, start_new_session=True)
    origin = server.stdout.readline().strip()
    if not origin:
        print(f"lighthouse: the server did not start on {args.site}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="sandbox-lighthouse.")
    try:
        url = f"{origin}{args.page}/"
        if args.check:
            seen = figures(run_lighthouse(args.lighthouse, url, None, os.path.join(work, "check.json")), origin)
            low = {name: seen["scores"][name] for name in HELD if seen["scores"][name] < 100}
            print(f"lighthouse: {args.page}/ mobile: {seen['scores']}, failed audits {seen['failed audits']}")
            if low:
                print(f"lighthouse: FAIL: {low} below 100", file=sys.stderr)
                print("0 passed, 1 failed")
                return 1
            print("1 passed, 0 failed")
            return 0
        print(f"lighthouse: {args.page}/ from {origin}, {args.runs} runs of each profile, one fresh browser each")
        for profile, preset in (("mobile", None), ("desktop", "desktop")):
            runs = [figures(run_lighthouse(args.lighthouse, url, preset, os.path.join(work, f"{profile}{i}.json")), origin)
                    for i in range(args.runs)]
            for i, seen in enumerate(runs, 1):
                print(f"  {profile} run {i}: " + "; ".join(f"{k} {v}" for k, v in seen.items()))
            medians = {name: statistics.median(r["scores"][name] for r in runs) for name in runs[0]["scores"]}
            timings = {k: statistics.median(r[k] for r in runs) for k in runs[0] if k.endswith(" ms")}
            print(f"  {profile} median: scores {medians}; " + "; ".join(f"{k} {v:g}" for k, v in timings.items()))
        return 0
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
