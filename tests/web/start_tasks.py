#!/usr/bin/python3
"""The page's start-up, task by task, as a mid phone runs it: an upright phone's view (390 x 844 at
ratio 3, touch), the CPU 4 times slower (DevTools' throttling), a fresh browser each run, the site
served from 127.0.0.1 as make web-run serves it; from a trace of the page's thread, the wall and
CPU milliseconds of each of the page's start-up tasks, for docs/measurements.md.

    start_tasks.py SITE [--against OTHER_SITE] [--page sandbox] [--runs 5] [--slower 4] [--profile N]

--against times another build's site too, a run of each in turn, so that both see the same
machine. --profile N also prints where the first frame spent its time: the functions the V8
sampler found on the CPU in it (self and with what they called), the N most; a build linked with
--profiling-funcs names the program's own.
"""
import argparse
import collections
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute", "toplevel",
              "__metadata"]
SAMPLER = "disabled-by-default-v8.cpu_profiler"


def trace_start(browser, url, slower, profile):
    """The trace of one visit to url, until the page's first frame and a few more: its events."""
    page = browser.new_page(390, 844, 3)
    # A visitor's browser has long made its GPU process; a fresh one makes it now, not during the visit.
    page.evaluate("!!document.createElement('canvas').getContext('webgl')")
    page.view(390, 844, 3, mobile=True)
    page.touch_screen(True)
    page.call("Emulation.setCPUThrottlingRate", rate=slower)
    browser.call("Tracing.start", transferMode="ReportEvents",
                 traceConfig={"includedCategories": CATEGORIES + ([SAMPLER] if profile else []),
                              "excludedCategories": ["*"]})
    page.navigate(url)
    page.wait_for("the first frame", lambda: page.evaluate("window.sandboxPage && sandboxPage.firstFrame"), 60)
    page.frames(5)
    state = page.evaluate("sandboxPage.state")
    if state != "running" or page.errors:
        raise RuntimeError(f"{url} is {state}: {page.errors}")
    browser.call("Tracing.end")
    events = []
    while True:
        kept = []
        done = False
        for session, method, params in browser.events:
            if method == "Tracing.dataCollected":
                events.extend(params["value"])
            elif method == "Tracing.tracingComplete":
                done = True
            else:
                kept.append((session, method, params))
        browser.events = kept
        if done:
            return events
        browser.call("Browser.getVersion")  # reads what has arrived meanwhile


def page_thread(events, origin):
    """The (pid, tid) of the thread that ran the page's script."""
    calls = collections.Counter((e["pid"], e["tid"]) for e in events if e.get("name") == "FunctionCall"
                                and e["args"]["data"].get("url", "").startswith(origin))
    return calls.most_common(1)[0][0]


def start_tasks(events, origin):
    """The page's start-up tasks by name, each one's (start, wall, CPU) in microseconds: the program's
    script, the canvas's context, main, the shaders' check, the canvas's fit and the first frame, found by what each
    ran (the page's timers, then the program's, then its first animation frame)."""
    thread = page_thread(events, origin)
    mine = sorted((e for e in events if (e.get("pid"), e.get("tid")) == thread and e.get("ph") == "X"),
                  key=lambda e: e["ts"])
    tasks = [e for e in mine if e["name"] == "RunTask"]
    timers = []  # (task, the script that set the timer)
    frame = None
    for task in tasks:
        end = task["ts"] + task["dur"]
        inside = [e for e in mine if task["ts"] <= e["ts"] < end]
        names = {e["name"] for e in inside}
        if "FireAnimationFrame" in names and timers:
            frame = task
            break
        if "TimerFire" in names:
            script = next((e["args"]["data"].get("url", "") for e in inside if e["name"] == "FunctionCall"), "")
            if script.startswith(origin):
                timers.append((task, script.rsplit("/", 1)[-1]))
    if frame is None:
        raise RuntimeError("no first frame in the trace")
    # The program's script, run as it arrives: where its functions are compiled ahead (compile-hint.js)
    # whatever of that is not done off the page's thread.
    script = next((t for t in tasks if t["ts"] < frame["ts"] and any(
        e["name"] == "EvaluateScript" and e["args"].get("data", {}).get("url", "").endswith("/index.js")
        for e in mine if t["ts"] <= e["ts"] < t["ts"] + t["dur"])), None)
    page_timers = [t for t, script in timers if script != "index.js"]
    program_timers = [t for t, script in timers if script == "index.js"]
    found = {"the script": script} if script else {}
    # The page's: the context's task, then the one that starts the program (its longest).
    if page_timers:
        found["the canvas's context"] = page_timers[0]
    if len(page_timers) > 1:
        found["main"] = max(page_timers[1:], key=lambda t: t["dur"])
    # The program's own timers in the order it set them: the check, then the fit.
    for name, task in zip(("the shaders' check", "the canvas's fit"), program_timers):
        found[name] = task
    found["the first frame"] = frame
    return {name: (t["ts"], t["dur"], t.get("tdur", 0)) for name, t in found.items()}


def profile_of(events, start, end, count):
    """The functions the sampler found between start and end (microseconds), the count most by time
    with what they called, each with its own time: lines to print."""
    nodes, samples = {}, []  # node id -> (name, parent); (time, node id)
    clocks = {}  # profile id -> its last sample's time
    for e in sorted((e for e in events if e.get("name") in ("Profile", "ProfileChunk")), key=lambda e: e["ts"]):
        data = e["args"]["data"]
        key = (e["pid"], e.get("id"))
        if e["name"] == "Profile":
            clocks[key] = data["startTime"]
            continue
        profile = data.get("cpuProfile", {})
        for node in profile.get("nodes", []):
            frame = node["callFrame"]
            name = frame.get("functionName") or "(anonymous)"
            url = frame.get("url", "").rsplit("/", 1)[-1]
            nodes[(key, node["id"])] = (f"{name} {url}".strip(), node.get("parent"))
        for node, delta in zip(profile.get("samples", []), data.get("timeDeltas", [])):
            clocks[key] = clocks.get(key, 0) + delta
            samples.append((clocks[key], (key, node)))
    inside = [node for at, node in samples if start <= at < end]
    own, total = collections.Counter(), collections.Counter()
    for node in inside:
        name, parent = nodes.get(node, ("?", None))
        own[name] += 1
        seen = set()
        while node in nodes:
            name, parent = nodes[node]
            if name not in seen:
                total[name] += 1
                seen.add(name)
            node = (node[0], parent) if parent else None
    if not inside:
        return ["  (no samples)"]
    lines = [f"  {len(inside)} samples; the functions most in them, % with what they called (% of their own):"]
    for name, n in total.most_common(count):
        lines.append(f"    {100 * n / len(inside):5.1f} ({100 * own[name] / len(inside):4.1f})  {name}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--against")
    parser.add_argument("--page", default="sandbox")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--slower", type=float, default=4)
    parser.add_argument("--profile", type=int, default=0)
    args = parser.parse_args()
    sites = {"site": args.site}
    if args.against:
        sites["against"] = args.against
    servers, origins = [], {}
    try:
        for name, site in sites.items():
            server, origins[name] = devtools.serve(site)
            servers.append(server)
            if not origins[name]:
                sys.exit(f"start_tasks: the server did not start on {site}")
        print(f"start_tasks: {args.page}/ of " + " and ".join(f"{n} {sites[n]}" for n in sites) +
              f", an upright phone, the CPU {args.slower:g} times slower, {args.runs} runs of each, "
              "wall/CPU ms of each task")
        seen = {name: collections.defaultdict(list) for name in sites}
        for i in range(args.runs):
            for name, origin in origins.items():
                load = os.getloadavg()[0]
                browser = devtools.Browser()
                try:
                    events = trace_start(browser, f"{origin}{args.page}/", args.slower, args.profile)
                finally:
                    browser.close()
                tasks = start_tasks(events, origin)
                for task, (_, wall, cpu) in tasks.items():
                    seen[name][task].append((wall / 1000, cpu / 1000))
                print(f"  {name} run {i + 1} (load {load:.1f}): " +
                      "; ".join(f"{task} {wall / 1000:.0f}/{cpu / 1000:.0f}" for task, (_, wall, cpu) in tasks.items()))
                if args.profile:
                    start, wall, _ = tasks["the first frame"]
                    print("\n".join(profile_of(events, start, start + wall, args.profile)))
        for name, tasks in seen.items():
            print(f"  {name} median: " + "; ".join(
                f"{task} {statistics.median(w for w, _ in times):.0f}/{statistics.median(c for _, c in times):.0f} "
                f"(wall {min(w for w, _ in times):.0f} to {max(w for w, _ in times):.0f})"
                for task, times in tasks.items()))
        return 0
    finally:
        for server in servers:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
