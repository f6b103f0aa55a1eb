#pragma once

#include <string>
#include <vector>

#include "ofMainLoop.h"

// The crowded cases: what users do to a full sandbox, played into the real app a frame at a time
// in its real frame loop and window, each whole frame timed (update, clear, draw, swap, input).
//
//   hold-c      c held at (640, 600), 30 repeats a second, for 60 simulated seconds
//   hold-b      the same with b
//   hold-c-long c held the same way for 150 simulated seconds
//   hold-b-long the same with b
//   fill        c and b in turn at random points all over the window, 4 a frame, 3000 in all,
//               then 10 simulated seconds to settle
//   click-fill  after the same fill, a press, a short drag and a release at a random point once
//               a simulated second, 30 times; only these 30 seconds are reported

// The cases in the order they run, each with about how long it takes, in seconds.
struct CrowdCaseInfo {
    std::string name;
    double seconds;
};
std::vector<CrowdCaseInfo> crowdCaseList();

// One case in this process; prints its results as "key value" lines for the parent, which reports
// them in that order as
//   bench case=NAME frames=… bodies=… made=… refused=… coverage=… frame_p50_ms=… frame_p99_ms=… frame_max_ms=… digest=…
// made: the shapes made in all the case's phases; refused: the presses (keys and mouse) that made
// none. Non-zero when the case is unknown or there is no window.
// digest: of the world at the case's end (WorldDigest.h), the same in either frame order.
int runCrowdCase(const std::string& name, bool visible, ofFrameOrder order);
