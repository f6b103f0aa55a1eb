#include "latencyCases.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "benchChild.h"
#include "latencyProbe.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofUtils.h"
#include "pileSpawn.h"
#include "testApp.h"

namespace {
constexpr const char* kTitle = "sandbox bench latency";
constexpr unsigned kSeed = 2024;
constexpr int kSettleSteps = 600; // as the piles of make bench: ten simulated seconds
constexpr int kBlock = 10;        // samples in one order before the other's
constexpr double kMissedAfterMs = 1000;
// The app's own key for the order, one the sandbox does nothing with.
constexpr char kSwitchKey = 'o';
constexpr const char* kSwitchKeysym = "o";
// Window pixels, in the band between a settled pile of 2000 bodies, which reaches about 615 px
// down, and the bottom wall at 720: the held circle's centre (its radius 25 to 30 px), and the
// spots where c makes its circles (4 to 20 px), which rise away into the pile.
constexpr int kDragX = 320, kDragY = 665, kDragStep = 40;
constexpr int kSpots = 20, kFirstSpotX = 70, kSpotGap = 60, kSpotY = 690;

enum class Input { drag, c };

struct LatencyCase {
    const char* name;
    int bodies;
    Input input;
    int samples; // in each order
    double seconds;
};
// Below the 2000-body pile there is room for about 120 more circles, 40 in each order, before it
// grows down to the spots.
const LatencyCase kCases[] = {
    {"drag-empty", 0, Input::drag, 100, 100},   {"c-empty", 0, Input::c, 100, 25},
    {"drag-500", 500, Input::drag, 100, 105},   {"c-500", 500, Input::c, 100, 30},
    {"drag-2000", 2000, Input::drag, 100, 130}, {"c-2000", 2000, Input::c, 40, 40},
};

const LatencyCase* findCase(const std::string& name) {
    const auto found =
        std::find_if(std::begin(kCases), std::end(kCases), [&](const LatencyCase& c) { return c.name == name; });
    if (found != std::end(kCases)) return found;
    std::fprintf(stderr, "sandbox_bench: no latency case %s\n", name.c_str());
    return nullptr;
}

// The orders compared, in the turn they take: the loop's as shipped, the sequential one, and the
// overlapped one that the desktop shipped with before frames were presented at once where they fit.
enum Order { shipped, sequential, overlapped, kOrders };
const char* const kOrderNames[kOrders] = {"shipped", "sequential", "overlapped"};
const ofFrameOrder kFrameOrders[kOrders] = {ofFrameOrder::overlappedWhenLate, ofFrameOrder::sequential,
                                            ofFrameOrder::overlapped};

// In the latency app, its key moves the loop on to the next order, so that all are timed by turns
// in one process on one world, whatever else the machine does meanwhile.
class OrderSwitch {
  public:
    explicit OrderSwitch(ofMainLoop& l) : loop(l) {
        loop.setFrameOrder(kFrameOrders[current]);
        ofAddListener(ofEvents().keyPressed, this, &OrderSwitch::onKeyPressed, OF_EVENT_ORDER_APP);
    }
    ~OrderSwitch() { ofRemoveListener(ofEvents().keyPressed, this, &OrderSwitch::onKeyPressed); }
    Order order() const { return current; }

  private:
    void onKeyPressed(ofKeyEventArgs& args) {
        if (args.key != kSwitchKey) return;
        current = Order((current + 1) % kOrders);
        loop.setFrameOrder(kFrameOrders[current]);
    }
    ofMainLoop& loop;
    Order current = shipped;
};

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

// One input's wait: its ms, or that it never showed, or that it could not be tried there.
struct Sample {
    enum { timed, missed, passedOver } what;
    double ms;
};
Sample timedOrMissed(double ms) { return ms < 0 ? Sample{Sample::missed, 0} : Sample{Sample::timed, ms}; }

struct Timings {
    std::vector<double> ms[kOrders]; // in the order taken
    int missed[kOrders] = {};
};

// samples in each order, by turns in blocks of kBlock, the first in the order shipped, with the
// app's key between blocks; each input at a random point of the frame, not always at the same
// phase of the loop's beat.
Timings byTurns(LatencyProbe& probe, int samples, const std::function<Sample()>& sample) {
    Timings t;
    std::mt19937 random(kSeed);
    for (int block = 0; block < kOrders * samples / kBlock; ++block) {
        const Order order = Order(block % kOrders);
        if (block > 0) {
            probe.type(kSwitchKeysym);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (int taken = 0, tries = 0; taken < kBlock && tries < 3 * kBlock; ++tries) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 16667)(random)));
            const Sample s = sample();
            if (s.what == Sample::passedOver) continue;
            ++taken;
            if (s.what == Sample::missed) {
                ++t.missed[order];
            } else {
                t.ms[order].push_back(s.ms);
            }
        }
    }
    return t;
}

// A big circle pressed into being in the band and held; each sample steps the pointer sideways
// and waits until a row through the circle has changed by more than its edges' flicker.
Timings dragSteps(LatencyProbe& probe, int samples) {
    constexpr int left = kDragX - 50, width = 50 + kDragStep + 50;
    const auto row = [&] { return probe.capture(left, kDragY, width, 1); };
    probe.moveTo(kDragX, kDragY);
    probe.press(1);
    const auto held = [&] {
        const std::vector<unsigned> p = probe.capture(kDragX, kDragY, 1, 1);
        return !p.empty() && isCircle(p[0]);
    };
    if (msUntil(held, BenchClock::now(), 5000) < 0) {
        Timings none;
        for (int& m : none.missed) m = samples;
        return none;
    }
    bool right = false;
    std::vector<unsigned> before;
    return byTurns(probe, samples, [&] {
        before = steady(row, 50, 3000);
        right = !right;
        const BenchClock::time_point sent = probe.moveTo(right ? kDragX + kDragStep : kDragX, kDragY);
        return timedOrMissed(msUntil(
            [&] {
                const std::vector<unsigned> now = row();
                int changed = 0;
                for (size_t k = 0; k < now.size() && k < before.size(); ++k) changed += now[k] != before[k];
                return changed >= 6;
            },
            sent, kMissedAfterMs));
    });
}

// c at the band's spots in turn, across the window, each normally free again by the time it comes
// round (the last circle made there has risen away; one that is not is passed over, since the
// sandbox would make nothing inside other bodies in a window this full); each sample waits until
// the spot's middle is the new circle.
Timings circleKeys(LatencyProbe& probe, int samples) {
    int next = 0;
    return byTurns(probe, samples, [&] {
        const int x = kFirstSpotX + kSpotGap * (next++ % kSpots);
        const auto spot = [&] { return probe.capture(x - 1, kSpotY - 1, 3, 3); };
        const auto free = [&] { // where a circle of the largest radius would lie
            const std::vector<unsigned> p = probe.capture(x - 20, kSpotY - 20, 41, 41);
            return !p.empty() && std::all_of(p.begin(), p.end(), isDark);
        };
        if (msUntil(free, BenchClock::now(), 500) < 0) return Sample{Sample::passedOver, 0};
        probe.moveTo(x, kSpotY);
        const BenchClock::time_point sent = probe.type("c");
        return timedOrMissed(msUntil(
            [&] {
                const std::vector<unsigned> p = spot();
                return std::count_if(p.begin(), p.end(), isCircle) >= 5;
            },
            sent, kMissedAfterMs));
    });
}
} // namespace

std::vector<LatencyCaseInfo> latencyCaseList() {
    std::vector<LatencyCaseInfo> list;
    for (const LatencyCase& c : kCases) list.push_back({c.name, c.seconds});
    return list;
}

int runLatencyApp(const std::string& name) {
    const LatencyCase* found = findCase(name);
    if (!found) return 2;
    ofSetLogStreams(stderr, stderr);                         // stdout is the parent's pipe
    if (!openBenchWindow(1280, 720, true, kTitle)) return 1; // shown, for the screen to show it
    auto app = std::make_shared<testApp>();
    {
        ofMainLoop loop(*ofGetWindow(), app);
        ofSetMainLoop(&loop);
        const OrderSwitch orders(loop);
        loop.setup(); // vertical sync on, as the sandbox runs
        ofSeedRandom(kSeed);
        if (found->bodies > 0) {
            spawnPile(*app, found->bodies, 1280, 720);
            for (int i = 0; i < kSettleSteps; ++i) app->update();
        }
        // The press makes a circle of ofRandom(20, 100) px: seeded so that it comes out 25 to 30 px,
        // clear of the pile and of the bottom wall in the band.
        for (unsigned seed = kSeed;; ++seed) {
            ofSeedRandom(seed);
            const float r = ofRandom(20, 100);
            if (r < 25 || r > 30) continue;
            ofSeedRandom(seed);
            break;
        }
        int frames[kOrders] = {};
        double ms[kOrders] = {};
        while (!loop.shouldClose()) {
            const Order order = orders.order(); // a switch comes with the frame's input, at its end
            const BenchClock::time_point start = BenchClock::now();
            loop.frame();
            ms[order] += msSince(start);
            ++frames[order];
        }
        for (int order = 0; order < kOrders; ++order) {
            std::printf("%s_frames %d\n", kOrderNames[order], frames[order]);
            std::printf("%s_seconds %.3f\n", kOrderNames[order], ms[order] / 1000);
        }
        std::fflush(stdout);
        ofSetMainLoop(nullptr);
    } // the loop lets go of the app while the window and its context are still there
    return 0;
}

int runLatencyCase(const std::string& self, const std::string& name) {
    const LatencyCase* found = findCase(name);
    if (!found) return 2;
    std::atomic<bool> appRunning{true};
    auto appRun = std::async(std::launch::async, [&] {
        BenchResults r = runChild(self, {"--latency-app", name}, stderr, [] {});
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
    Timings timings;
    if (opened) {
        timings = found->input == Input::drag ? dragSteps(probe, found->samples) : circleKeys(probe, found->samples);
    }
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
    for (int order = 0; order < kOrders; ++order) {
        const std::string prefix = kOrderNames[order];
        const double seconds = std::atof(app.value(prefix + "_seconds").c_str());
        const double fps = seconds > 0 ? std::atof(app.value(prefix + "_frames").c_str()) / seconds : 0;
        std::vector<double> ms = timings.ms[order];
        std::sort(ms.begin(), ms.end());
        const double median = sortedRank(ms, 0.5), p90 = sortedRank(ms, 0.9), most = sortedRank(ms, 1);
        const double frameMs = fps > 0 ? 1000 / fps : 0;
        const auto inFrames = [&](double v) { return frameMs > 0 ? v / frameMs : 0; };
        std::printf("%s median_ms=%.1f p90_ms=%.1f max_ms=%.1f median_frames=%.2f p90_frames=%.2f max_frames=%.2f "
                    "fps=%.1f samples=%zu missed=%d\n",
                    prefix.c_str(), median, p90, most, inFrames(median), inFrames(p90), inFrames(most), fps, ms.size(),
                    timings.missed[order]);
    }
    std::fflush(stdout);
    return 0;
}

void printLatencyReport(const std::vector<std::string>& names, const std::vector<BenchResults>& reports) {
    std::printf("\nlatency: the real app in its real loop with vertical sync on (held to the display's 60 Hz by the\n"
                "loop's pacer here), its window sent input through XTest by another X client; ms from the input sent\n"
                "to the first screen capture that shows it, and in frames of the order's mean frame time (1000/fps).\n"
                "Each case in one process on one world, the orders by turns %d samples at a time; overlapped is the\n"
                "order the desktop shipped with before, for comparison:\n",
                kBlock);
    std::printf("  %-10s %-10s %7s %7s %7s %8s %7s %7s %6s %7s\n", "case", "order", "median", "p90", "max", "frames",
                "p90", "max", "fps", "missed");
    const auto field = [](const std::string& line, const char* key) {
        const std::string k = std::string(key) + "=";
        const size_t at = line.find(k);
        return at == std::string::npos ? std::string("?")
                                       : line.substr(at + k.size(), line.find(' ', at) - at - k.size());
    };
    for (size_t i = 0; i < reports.size(); ++i) {
        for (const char* order : kOrderNames) {
            const std::string line = reports[i].value(order);
            std::printf("  %-10s %-10s %7s %7s %7s %8s %7s %7s %6s %7s\n", names[i].c_str(), order,
                        field(line, "median_ms").c_str(), field(line, "p90_ms").c_str(), field(line, "max_ms").c_str(),
                        field(line, "median_frames").c_str(), field(line, "p90_frames").c_str(),
                        field(line, "max_frames").c_str(), field(line, "fps").c_str(), field(line, "missed").c_str());
        }
    }
    std::printf("\n");
    for (size_t i = 0; i < reports.size(); ++i) {
        for (const char* order : kOrderNames) {
            std::printf("bench latency case=%s order=%s %s\n", names[i].c_str(), order,
                        reports[i].value(order).c_str());
        }
    }
}
