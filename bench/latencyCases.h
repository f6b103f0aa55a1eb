#pragma once

#include <string>
#include <vector>

#include "benchChild.h"

// How long the hand waits for the picture: the real app in its real frame loop, in a window on
// the display with vertical sync on as the sandbox runs (on Xvfb the loop's pacer holds it to the
// display's 60 Hz), sent input by another X client (latencyProbe.h) and timed from each input to
// the first screen capture that shows what it did. The world has no bodies, or a settled pile of
// 500 or 2000 (pileSpawn.h); both inputs happen in the free band between the pile and the bottom
// wall.
//
//   drag-empty, drag-500, drag-2000  a big circle held by the mouse; a sample is a step of the
//                                    pointer 40 px sideways, until the circle has moved on screen
//   c-empty, c-500, c-2000           a press of c at one of nine spots in turn, until the new
//                                    circle shows there
//
// make bench runs each case twice, one after the other: in the loop's order as shipped, and in
// the sequential order.

// The cases in the order they run, each with about how long one order of it takes, in seconds.
struct LatencyCaseInfo {
    std::string name;
    double seconds;
};
std::vector<LatencyCaseInfo> latencyCaseList();

// The probe's side: starts this program again as the case's app (self --latency-app NAME, with
// --old-order when sequential), waits for its first frame, times the samples, then ends it with
// Escape. Prints "key value" lines for the parent, which reports them in that order as
//   bench latency case=NAME order=shipped|sequential median_ms=… p90_ms=… max_ms=…
//     median_frames=… p90_frames=… max_frames=… fps=… samples=… missed=…
// frames: the latencies over the mean frame time of the app's run (1000 / fps); missed: samples
// whose effect did not show within a second. Non-zero when the case is unknown, the app fails or
// its window never shows.
int runLatencyCase(const std::string& self, const std::string& name, bool sequential);

// The app's side: the case's world in the real loop, frame after frame until Escape; then the
// frames it ran and over how many seconds.
int runLatencyApp(const std::string& name, bool sequential);

// The latency part of make bench's report: a table of the cases, each order beside the other, and
// the "bench latency" lines. args: each job's arguments (--latency-case NAME [--old-order]).
void printLatencyReport(const std::vector<std::vector<std::string>>& args, const std::vector<BenchResults>& reports);
