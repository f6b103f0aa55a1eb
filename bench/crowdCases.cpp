#include "crowdCases.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "PileCoverage.h"
#include "WorldDigest.h"
#include "benchChild.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofUtils.h"
#include "testApp.h"

namespace {
constexpr unsigned kSeed = 2024;
constexpr int kFps = 60; // the world's steps per simulated second

// The input of one frame, given the frame's number within its phase; false once the phase is over.
using Script = std::function<bool(int frame)>;

// Every key press and mouse press the scripts send asks for one shape.
int spawnRequests = 0;
void spawnKey(int key) {
    ++spawnRequests;
    ofNotifyKeyPressed(key);
}

Script hold(int key, int seconds) {
    return [key, seconds](int frame) {
        if (frame >= seconds * kFps) return false;
        if (frame == 0) ofNotifyMouseMoved(640, 600);
        if (frame % 2 == 0) spawnKey(key); // 30 repeats a second
        return true;
    };
}

Script fill() {
    return [](int frame) {
        constexpr int perFrame = 4, requests = 3000, settle = 10 * kFps;
        const int spraying = requests / perFrame;
        if (frame >= spraying + settle) return false;
        for (int k = 0; k < perFrame && frame < spraying; ++k) {
            ofNotifyMouseMoved(ofRandom(0, 1280), ofRandom(0, 720));
            spawnKey((frame * perFrame + k) % 2 == 0 ? 'c' : 'b');
        }
        if (frame == spraying) {
            ofNotifyKeyReleased('c');
            ofNotifyKeyReleased('b');
        }
        return true;
    };
}

Script clicks() {
    return [x = 0.0f, y = 0.0f](int frame) mutable {
        constexpr int clicks = 30, dragFrames = 10;
        if (frame >= clicks * kFps) return false;
        const int t = frame % kFps;
        if (t == 0) {
            x = ofRandom(0, 1280);
            y = ofRandom(0, 720);
            ofNotifyMouseMoved(x, y);
            ++spawnRequests;
            ofNotifyMousePressed(x, y, 0);
        } else if (t <= dragFrames) {
            ofNotifyMouseDragged(x + 5 * t, y + 3 * t, 0);
        } else if (t == dragFrames + 1) {
            ofNotifyMouseReleased(x + 5 * dragFrames, y + 3 * dragFrames, 0);
        }
        return true;
    };
}

// Plays a script into the loop, a frame's input then the whole frame; the frames' times in ms.
std::vector<double> play(ofMainLoop& loop, const Script& script) {
    std::vector<double> times;
    for (int frame = 0;; ++frame) {
        const BenchClock::time_point t = BenchClock::now(); // the input's handling is part of the frame
        if (!script(frame)) break;
        loop.frame(); // overlapped, with the last frame's swap and not this one's
        times.push_back(msSince(t));
    }
    return times;
}

// The cases in the order make bench runs them. seconds: about how long the case took on a
// 15-core machine with Mesa's llvmpipe, shared with other builds, for the progress line's
// estimate of what is left.
struct CrowdCase {
    const char* name;
    double seconds;
    std::vector<Script> (*phases)(); // all played; only the last one is reported
};
const CrowdCase kCases[] = {
    {"hold-c", 40, [] { return std::vector<Script>{hold('c', 60)}; }},
    {"hold-b", 60, [] { return std::vector<Script>{hold('b', 60)}; }},
    {"hold-c-long", 75, [] { return std::vector<Script>{hold('c', 150)}; }},
    {"hold-b-long", 350, [] { return std::vector<Script>{hold('b', 150)}; }},
    {"fill", 60, [] { return std::vector<Script>{fill()}; }},
    {"click-fill", 115,
     [] {
         return std::vector<Script>{fill(), clicks()};
     }},
};
} // namespace

std::vector<CrowdCaseInfo> crowdCaseList() {
    std::vector<CrowdCaseInfo> list;
    for (const CrowdCase& c : kCases) list.push_back({c.name, c.seconds});
    return list;
}

int runCrowdCase(const std::string& name, bool visible, ofFrameOrder order) {
    const auto found =
        std::find_if(std::begin(kCases), std::end(kCases), [&](const CrowdCase& c) { return c.name == name; });
    if (found == std::end(kCases)) {
        std::fprintf(stderr, "sandbox_bench: no case %s\n", name.c_str());
        return 2;
    }
    const std::vector<Script> phases = found->phases();
    ofSetLogStreams(stderr, stderr); // stdout is the parent's pipe
    if (!openBenchWindow(1280, 720, visible)) return 1;

    auto app = std::make_shared<testApp>();
    {
        ofMainLoop loop(*ofGetWindow(), app);
        ofSetMainLoop(&loop); // the status text's frame rate is the loop's
        loop.setup();
        ofSetVerticalSync(false); // setup asks for it; we want frames as fast as they come
        loop.setFrameOrder(order);
        ofSeedRandom(kSeed);
        std::vector<double> times;
        for (const Script& phase : phases) times = play(loop, phase);

        loop.updateAndDraw();
        const double coverage = pileCoverage(ofGetCurrentRenderer()->readPixels());
        loop.present();
        std::printf("frames %zu\n", times.size());
        std::printf("bodies %d\n", app->physics.getBodyCount());
        const int made = int(app->circleShapes.size() + app->boxShapes.size());
        std::printf("made %d\n", made);
        std::printf("refused %d\n", spawnRequests - made);
        std::printf("coverage %.3f\n", coverage);
        std::sort(times.begin(), times.end());
        std::printf("frame_p50_ms %.3f\n", sortedRank(times, 0.5));
        std::printf("frame_p99_ms %.3f\n", sortedRank(times, 0.99));
        std::printf("frame_max_ms %.3f\n", sortedRank(times, 1));
        std::printf("digest %016llx\n", static_cast<unsigned long long>(worldDigest(*app->physics.getWorld())));
        std::fflush(stdout);
        ofSetMainLoop(nullptr);
    } // the loop lets go of the app while the window and its context are still there
    return 0;
}
