#!/usr/bin/python3
"""Lighthouse (from the npm registry, installed into the web build's tree) on a page of the web build,
served from 127.0.0.1 as make web-run serves it, in headless Chromium with WebGL in software: its
category scores and what its mobile profile (a mid phone: the CPU 4 times slower, a slow 4G network,
simulated) sees of the start-up, the longest tasks above all, for make lighthouse and docs/.

    lighthouse.py LIGHTHOUSE SITE [--against OTHER_SITE] [--page sandbox] [--runs 3] [--check]

LIGHTHOUSE is its command-line program. Each run is a fresh browser, mobile then desktop; the report
gives each run's figures and the medians. --against runs another build's site too, a run of each in
turn, so that both see the same machine: a busy one slows every task Lighthouse times. --check runs the mobile profile once and fails unless
accessibility, best practices and SEO score 100: those audits look at what the page is, not at how
fast the machine is, so the browser test can hold them; the timings are for reading, as make bench's.
"""
import argparse
import collections
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

HELD = ("accessibility", "best-practices", "seo")  # the categories --check holds at 100


def run_lighthouse(lighthouse, url, preset, out):
    """One run's report, as Lighthouse's JSON, with the trace it kept beside it (its "trace" key)."""
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    command = [lighthouse, url, "--quiet", "--output=json", f"--output-path={out}", "--save-assets",
               f"--chrome-flags={' '.join(flags)}"]
    if preset:
        command.append(f"--preset={preset}")
    env = dict(os.environ, CHROME_PATH=devtools.find_chromium())
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0 or not os.path.exists(out):
        raise RuntimeError(f"lighthouse failed ({done.returncode}): {done.stderr.strip()[-2000:]}")
    with open(out) as f:
        report = json.load(f)
    with open(out[:-len(".json")] + "-0.trace.json") as f:
        report["trace"] = json.load(f)["traceEvents"]
    return report


# What a task of the page's thread did, by the first of these found in it.
TASK_KINDS = (("FireAnimationFrame", "animation frame"), ("TimerFire", "timer"), ("v8.wasm.compileConsume", "wasm compile"),
              ("EvaluateScript", "script"), ("ParseHTML", "parse"), ("Layout", "layout"),
              ("DocumentLoader::CommitNavigation", "navigation"))


def page_tasks(trace, slower):
    """The tasks of the page's main thread that take over 100 ms at the profile's CPU, slower times this
    machine's, as Lighthouse's simulation scales them: each one's kind (with the script a timer
    ran), its wall and its CPU milliseconds here, unscaled. Wall time beyond the CPU's was spent
    waiting, for the GPU process above all, which the simulation scales all the same."""
    calls = collections.Counter((e["pid"], e["tid"]) for e in trace if e.get("name") == "FunctionCall")
    if not calls:
        return []
    thread = calls.most_common(1)[0][0]
    events = sorted((e for e in trace if (e.get("pid"), e.get("tid")) == thread and e.get("ph") == "X"),
                    key=lambda e: e["ts"])
    seen = []
    for i, task in enumerate(events):
        if task["name"] != "RunTask" or task["dur"] * slower < 100_000:
            continue
        inside = [e for e in events[i + 1:i + 400] if e["ts"] < task["ts"] + task["dur"]]
        names = {e["name"] for e in inside}
        kind = next((k for name, k in TASK_KINDS if name in names), "other")
        script = next((e["args"]["data"].get("url", "") for e in inside if e["name"] == "FunctionCall"), "")
        if kind == "timer" and script:
            kind += " of " + (script.rsplit("/", 1)[-1] or "the page")
        seen.append(f"{kind} {task['dur'] / 1000:.0f}/{task.get('tdur', 0) / 1000:.0f}")
    return seen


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
        "largest contentful paint ms": ms("largest-contentful-paint"),
        "speed index ms": ms("speed-index"),
        "cumulative layout shift": round(audits["cumulative-layout-shift"]["numericValue"], 3),
        "total blocking time ms": ms("total-blocking-time"),
        "max potential first input delay ms": ms("max-potential-fid"),
        "longest task ms": round(max([t["duration"] for t in tasks], default=0)),
        "longest task of the page ms": round(max([t["duration"] for t in own], default=0)),
        "the page's long tasks": [f"{t['url'][len(origin):] or '/'} {round(t['duration'])}" for t in own
                                         if t["duration"] > 100],
        "the page's thread's tasks over 100 ms, wall/CPU ms here": page_tasks(
            report["trace"], report["configSettings"]["throttling"]["cpuSlowdownMultiplier"]),
        "failed audits": sorted(a["id"] for a in audits.values() if a.get("score") is not None and a["score"] < 1 and
                                a.get("scoreDisplayMode") == "binary"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lighthouse")
    parser.add_argument("site")
    parser.add_argument("--against")
    parser.add_argument("--page", default="sandbox")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    sites = {"site": args.site}
    if args.against:
        sites["against"] = args.against
    servers, origins = [], {}
    work = tempfile.mkdtemp(prefix="sandbox-lighthouse.")
    try:
        for name, site in sites.items():
            server, origins[name] = devtools.serve(site)
            servers.append(server)
            if not origins[name]:
                print(f"lighthouse: the server did not start on {site}", file=sys.stderr)
                return 1
        if args.check:
            origin = origins["site"]
            seen = figures(run_lighthouse(args.lighthouse, f"{origin}{args.page}/", None,
                                          os.path.join(work, "check.json")), origin)
            low = {name: seen["scores"][name] for name in HELD if seen["scores"][name] < 100}
            print(f"lighthouse: {args.page}/ mobile: {seen['scores']}, failed audits {seen['failed audits']}")
            if low:
                print(f"lighthouse: FAIL: {low} below 100", file=sys.stderr)
                print("0 passed, 1 failed")
                return 1
            print("1 passed, 0 failed")
            return 0
        print(f"lighthouse: {args.page}/ of " + " and ".join(f"{n} {sites[n]}" for n in sites) +
              f", {args.runs} runs of each profile, one fresh browser each")
        for profile, preset in (("mobile", None), ("desktop", "desktop")):
            runs = {name: [] for name in sites}
            for i in range(args.runs):
                for name, origin in origins.items():
                    load = os.getloadavg()[0]
                    seen = figures(run_lighthouse(args.lighthouse, f"{origin}{args.page}/", preset,
                                                  os.path.join(work, f"{name}-{profile}{i}.json")), origin)
                    runs[name].append(seen)
                    print(f"  {name} {profile} run {i + 1} (load {load:.1f}): " + "; ".join(f"{k} {v}" for k, v in seen.items()))
            for name, seen in runs.items():
                medians = {c: statistics.median(r["scores"][c] for r in seen) for c in seen[0]["scores"]}
                timings = {k: statistics.median(r[k] for r in seen) for k in seen[0] if k.endswith(" ms")}
                print(f"  {name} {profile} median: scores {medians}; " + "; ".join(f"{k} {v:g}" for k, v in timings.items()))
        return 0
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
