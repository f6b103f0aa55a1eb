#include "latencyCases.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "benchChild.h"
#include "latencyProbe.h"
#include "ofAppRunner.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofUtils.h"
#include "pileSpawn.h"
#include "testApp.h"

namespace {
constexpr const char* kTitle = "sandbox bench latency";
constexpr unsigned kSeed = 2024;
constexpr int kSettleSteps = 600; // as the piles of make bench: ten simulated seconds
constexpr int kSamples = 100;
constexpr double kMissedAfterMs = 1000;
// Window pixels. The band under a settled pile of 2000 bodies, which reaches about 540 px down,
// and over the bottom wall at 720.
constexpr int kBandY = 660;
constexpr int kDragX = 320, kDragStep = 40;
constexpr int kSpots = 9, kFirstSpotX = 560, kSpotGap = 80;

enum class Input { drag, c };

struct LatencyCase {
    const char* name;
    int bodies;
    Input input;
    double seconds;
};
const LatencyCase kCases[] = {
    {"drag-empty", 0, Input::drag, 40}, {"c-empty", 0, Input::c, 15},  {"drag-500", 500, Input::drag, 45},
    {"c-500", 500, Input::c, 20},       {"drag-2000", 2000, Input::drag, 60}, {"c-2000", 2000, Input::c, 35},
};

const LatencyCase* findCase(const std::string& name) {
    const auto found =
        std::find_if(std::begin(kCases), std::end(kCases), [&](const LatencyCase& c) { return c.name == name; });
    if (found != std::end(kCases)) return found;
    std::fprintf(stderr, "sandbox_bench: no latency case %s\n", name.c_str());
    return nullptr;
}

unsigned red(unsigned rgb) { return rgb >> 16 & 0xFF; }
unsigned green(unsigned rgb) { return rgb >> 8 & 0xFF; }
unsigned blue(unsigned rgb) { return rgb & 0xFF; }
bool isCircle(unsigned rgb) { return green(rgb) > 0xA0 && red(rgb) < 0x60 && blue(rgb) < 0x60; }
bool isDark(unsigned rgb) { return red(rgb) < 0x40 && green(rgb) < 0x40 && blue(rgb) < 0x40; }

// Ms from since until shows() first says so, polling the screen; -1 after timeoutMs.
double msUntil(const std::function<bool()>& shows, BenchClock::time_point since, double timeoutMs) {
    for (;;) {
        if (shows()) return msSince(since);
        if (msSince(since) > timeoutMs) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// What look() shows once it has stayed the same for quietMs, or whatever it shows after timeoutMs.
std::vector<unsigned> steady(const std::function<std::vector<unsigned>()>& look, double quietMs, double timeoutMs) {
    const BenchClock::time_point start = BenchClock::now();
    std::vector<unsigned> seen = look();
    BenchClock::time_point changed = start;
    while (msSince(changed) < quietMs && msSince(start) < timeoutMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<unsigned> now = look();
        if (now != seen) {
            seen = std::move(now);
            changed = BenchClock::now();
        }
    }
    return seen;
}

// An input at a random point of the frame, not always at the same phase of the loop's beat.
void somewhereInAFrame(std::mt19937& random) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 16667)(random)));
}

// A big circle pressed into being in the band and held; each sample steps the pointer sideways
// and waits until a row through the circle has changed by more than its edges' flicker.
std::vector<double> dragSteps(LatencyProbe& probe, int& missed) {
    constexpr int left = kDragX - 50, width = 50 + kDragStep + 50;
    const auto row = [&] { return probe.capture(left, kBandY, width, 1); };
    probe.moveTo(kDragX, kBandY);
    probe.press(1);
    const auto held = [&] {
        const std::vector<unsigned> p = probe.capture(kDragX, kBandY, 1, 1);
        return !p.empty() && isCircle(p[0]);
    };
    std::vector<double> samples;
    if (msUntil(held, BenchClock::now(), 5000) < 0) {
        missed = kSamples;
        return samples;
    }
    std::mt19937 random(kSeed);
    for (int i = 0; i < kSamples; ++i) {
        const std::vector<unsigned> before = steady(row, 80, 3000);
        somewhereInAFrame(random);
        const BenchClock::time_point sent = probe.moveTo(i % 2 == 0 ? kDragX + kDragStep : kDragX, kBandY);
        const double ms = msUntil(
            [&] {
                const std::vector<unsigned> now = row();
                int changed = 0;
                for (size_t k = 0; k < now.size() && k < before.size(); ++k) changed += now[k] != before[k];
                return changed >= 6;
            },
            sent, kMissedAfterMs);
        if (ms < 0) {
            ++missed;
        } else {
            samples.push_back(ms);
        }
    }
    return samples;
}

// c at the band's spots in turn, each free again by the time it comes round (the last circle
// made there has risen away); each sample waits until the spot's middle is the new circle.
std::vector<double> circleKeys(LatencyProbe& probe, int& missed) {
    std::vector<double> samples;
    std::mt19937 random(kSeed);
    for (int i = 0; i < kSamples; ++i) {
        const int x = kFirstSpotX + kSpotGap * (i % kSpots);
        const auto spot = [&] { return probe.capture(x - 1, kBandY - 1, 3, 3); };
        const auto free = [&] {
            const std::vector<unsigned> p = spot();
            return !p.empty() && std::all_of(p.begin(), p.end(), isDark);
        };
        msUntil(free, BenchClock::now(), 2000);
        probe.moveTo(x, kBandY);
        somewhereInAFrame(random);
        const BenchClock::time_point sent = probe.type("c");
        const double ms = msUntil(
            [&] {
                const std::vector<unsigned> p = spot();
                return std::count_if(p.begin(), p.end(), isCircle) >= 5;
            },
            sent, kMissedAfterMs);
        if (ms < 0) {
            ++missed;
        } else {
            samples.push_back(ms);
        }
    }
    return samples;
}
} // namespace

std::vector<LatencyCaseInfo> latencyCaseList() {
    std::vector<LatencyCaseInfo> list;
    for (const LatencyCase& c : kCases) list.push_back({c.name, c.seconds});
    return list;
}

int runLatencyApp(const std::string& name, bool sequential) {
    const LatencyCase* found = findCase(name);
    if (!found) return 2;
    ofSetLogStreams(stderr, stderr); // stdout is the parent's pipe
    ofWindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.title = kTitle; // shown, for the screen to show it
    if (!ofCreateWindow(settings)) {
        std::fprintf(stderr, "sandbox_bench: no 1280x720 window (no X display? make bench starts Xvfb)\n");
        return 1;
    }
    auto app = std::make_shared<testApp>();
    {
        ofMainLoop loop(*ofGetWindow(), app);
        ofSetMainLoop(&loop);
        if (sequential) loop.setFrameOrder(ofFrameOrder::sequential);
        loop.setup(); // vertical sync on, as the sandbox runs
        ofSeedRandom(kSeed);
        if (found->bodies > 0) {
            spawnPile(*app, found->bodies, 1280, 720);
            for (int i = 0; i < kSettleSteps; ++i) app->update();
        }
        // The press makes a circle of ofRandom(20, 100) px: seeded so that it comes out 25 to 35 px,
        // clear of the pile and of the bottom wall in the band.
        for (unsigned seed = kSeed;; ++seed) {
            ofSeedRandom(seed);
            const float r = ofRandom(20, 100);
            if (r < 25 || r > 35) continue;
            ofSeedRandom(seed);
            break;
        }
        const BenchClock::time_point start = BenchClock::now();
        int frames = 0;
        while (!loop.shouldClose()) {
            loop.frame();
            ++frames;
        }
        std::printf("frames %d\n", frames);
        std::printf("seconds %.3f\n", msSince(start) / 1000);
        std::fflush(stdout);
        ofSetMainLoop(nullptr);
    } // the loop lets go of the app while the window and its context are still there
    return 0;
}

int runLatencyCase(const std::string& self, const std::string& name, bool sequential) {
    const LatencyCase* found = findCase(name);
    if (!found) return 2;
    std::vector<std::string> args = {"--latency-app", name};
    if (sequential) args.push_back("--old-order");
    std::atomic<bool> appRunning{true};
    auto appRun = std::async(std::launch::async, [&] {
        BenchResults r = runChild(self, args, stderr, [] {});
        appRunning = false;
        return r;
    });

    LatencyProbe probe;
    // Its first frame is up when the left wall shows, halfway down.
    const auto firstFrame = [&] {
        const std::vector<unsigned> p = probe.capture(0, 360, 1, 1);
        return !p.empty() && p[0] == 0x780078;
    };
    const bool opened = probe.open(kTitle, 120, firstFrame, [&] { return appRunning.load(); });
    std::vector<double> samples;
    int missed = 0;
    if (opened) samples = found->input == Input::drag ? dragSteps(probe, missed) : circleKeys(probe, missed);
    if (appRunning) probe.type("Escape");
    const BenchResults app = appRun.get();
    if (app.failed()) {
        std::fprintf(stderr, "sandbox_bench: the app of %s failed: %s\n", name.c_str(), app.error.c_str());
        return 1;
    }
    if (!opened) {
        std::fprintf(stderr, "sandbox_bench: %s: %s\n", name.c_str(), probe.error().c_str());
        return 1;
    }
    const double seconds = std::atof(app.value("seconds").c_str());
    const double fps = seconds > 0 ? std::atof(app.value("frames").c_str()) / seconds : 0;
    const double frameMs = fps > 0 ? 1000 / fps : 0;
    std::sort(samples.begin(), samples.end());
    const double median = sortedRank(samples, 0.5), p90 = sortedRank(samples, 0.9), most = sortedRank(samples, 1);
    const auto inFrames = [&](double ms) { return frameMs > 0 ? ms / frameMs : 0; };
    std::printf("median_ms %.1f\n", median);
    std::printf("p90_ms %.1f\n", p90);
    std::printf("max_ms %.1f\n", most);
    std::printf("median_frames %.2f\n", inFrames(median));
    std::printf("p90_frames %.2f\n", inFrames(p90));
    std::printf("max_frames %.2f\n", inFrames(most));
    std::printf("fps %.1f\n", fps);
    std::printf("samples %zu\n", samples.size());
    std::printf("missed %d\n", missed);
    std::fflush(stdout);
    return 0;
}

void printLatencyReport(const std::vector<std::vector<std::string>>& args, const std::vector<BenchResults>& reports) {
    const auto orderOf = [&](size_t i) {
        return std::find(args[i].begin(), args[i].end(), "--old-order") != args[i].end() ? "sequential" : "shipped";
    };
    std::printf("\nlatency: the real app in its real loop, vertical sync on (held to 60 Hz by the loop's pacer on this\n"
                "display), its window sent input through XTest by another X client; ms from the input sent to the\n"
                "first screen capture that shows it, and in frames of the run's mean frame time; %d samples a case\n"
                "and order, each order in a process of its own, one after the other:\n",
                kSamples);
    std::printf("  %-10s %-10s %7s %7s %7s   %6s %6s %6s %6s %7s\n", "case", "order", "median", "p90", "max", "frames",
                "p90", "max", "fps", "missed");
    for (size_t i = 0; i < reports.size(); ++i) {
        const BenchResults& r = reports[i];
        std::printf("  %-10s %-10s %7s %7s %7s   %6s %6s %6s %6s %7s\n", args[i][1].c_str(), orderOf(i),
                    r.value("median_ms").c_str(), r.value("p90_ms").c_str(), r.value("max_ms").c_str(),
                    r.value("median_frames").c_str(), r.value("p90_frames").c_str(), r.value("max_frames").c_str(),
                    r.value("fps").c_str(), r.value("missed").c_str());
    }
    std::printf("\n");
    for (size_t i = 0; i < reports.size(); ++i) {
        std::printf("bench latency case=%s order=%s", args[i][1].c_str(), orderOf(i));
        for (const auto& [key, value] : reports[i].lines) std::printf(" %s=%s", key.c_str(), value.c_str());
        std::printf("\n");
    }
}
