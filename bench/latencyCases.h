#pragma once

#include <string>
#include <vector>

#include "benchChild.h"

// How long the hand waits for the picture: the real app in its real frame loop, in a window on
// the display with vertical sync on as the sandbox runs (on Xvfb the loop's pacer holds it to the
// display's 60 Hz), sent input by another X client (latencyProbe.h) and timed from each input to
// the first screen capture that shows what it did. The world has no bodies, or a settled pile of
// 500 or 2000 (pileSpawn.h); both inputs happen in the free band between the pile and the bottom
// wall, away from the status text.
//
//   drag-empty, drag-500, drag-2000  a big circle held by the mouse; a sample is a step of the
//                                    pointer 40 px sideways, until the circle has moved on screen
//   c-empty, c-500, c-2000           a press of c at one of twenty spots in turn, until the new
//                                    circle shows there
//
// Each case runs in one app process, on one world, in three orders by turns, a block of samples at
// a time (the app's key o moves it on to the next), so that all of them see the same machine: the
// loop's order as shipped, the sequential order, and the overlapped one, for comparison.

// The cases in the order they run, each with about how long it takes, in seconds.
struct LatencyCaseInfo {
    std::string name;
    double seconds;
};
std::vector<LatencyCaseInfo> latencyCaseList();

// The probe's side: starts this program again as the case's app (self --latency-app NAME), waits
// for its first frame, times the samples in every order, then ends it with Escape. Prints one line
// for the parent for each order, "shipped ...", "sequential ..." and "overlapped ...", the rest of
// each as in
//   bench latency case=NAME order=shipped median_ms=… p90_ms=… max_ms=… median_frames=… p90_frames=…
//     max_frames=… fps=… samples=… missed=…
// frames: the latencies over the order's mean frame time (1000 / fps); missed: inputs whose
// effect did not show within a second. Non-zero when the case is unknown, the app fails or its
// window never shows its first frame.
int runLatencyCase(const std::string& self, const std::string& name);

// The app's side: the case's world in the real loop, frame after frame until Escape, its key o
// moving it on to the next order; then each order's frames and the seconds they took.
int runLatencyApp(const std::string& name);

// The latency part of make bench's report: a table of the cases, each order under the other, and
// the "bench latency" lines; names[i] is reports[i]'s case.
void printLatencyReport(const std::vector<std::string>& names, const std::vector<BenchResults>& reports);
