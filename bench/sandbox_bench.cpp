// The sandbox's benchmark: the real testApp in the real frame loop and window, filled with a
// settled pile of N bodies, timed frame by frame against two floors: Box2D's own step on the
// same world, and the pile's triangles drawn from one prebuilt buffer.
//
// Each N runs in a child process of its own (this program started again with --n N), so every
// N gets a fresh app, renderer and allocator and its resident memory is measured from a clean
// baseline; memory given back by an earlier N would otherwise hide or inflate the growth.
//
// Then the crowded cases (crowdCases.h) and the latency cases (latencyCases.h), each in a child of
// its own too. While they run, a progress line on stderr (benchProgress.h); the children's own log
// lines go to a file; the report comes once, at the end, on stdout.
//
//   sandbox_bench               every N, a table and one "bench N=..." line per N, then one
//                               "bench case=..." line per crowded case, then one "bench latency
//                               case=..." line per latency case and order
//   sandbox_bench --piles       only the piles of N bodies
//   sandbox_bench --crowd       only the crowded cases
//   sandbox_bench --latency     only the latency cases
//   sandbox_bench --digest      every pile and crowded case in both frame orders, two children
//                               side by side, and whether their worlds' digests agree (untimed)
//   sandbox_bench --n 2000      one N, raw results for the parent
//   sandbox_bench --case fill   one crowded case, raw results for the parent
//   --against UPSTREAM_BENCH    every pile and crowded case run by this bench and by UPSTREAM_BENCH,
//                               this bench built with Box2D as Debian ships it (box2dAgainst.h)
//   sandbox_bench --latency-case drag-500   one latency case, raw results for the parent; it
//                               starts the case's app itself (--latency-app drag-500)
//   --old-order                 the frame loop's sequential order (update, draw, swap, input)
//                               wherever the overlapped one would run
//   --visible                   a visible window instead of a hidden one
//   --log FILE                  the children's log lines; sandbox_bench.log beside this program
//                               unless given

#include <algorithm>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "WorldDigest.h"
#include "benchChild.h"
#include "benchProgress.h"
#include "box2dAgainst.h"
#include "crowdCases.h"
#include "floorDraw.h"
#include "latencyCases.h"
#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofUtils.h"
#include "pileSpawn.h"
#include "testApp.h"

namespace {
using Clock = BenchClock;

// The piles in the order they run. seconds: about how long each took on a 15-core machine with
// Mesa's llvmpipe, shared with other builds, for the progress line's estimate of what is left.
struct Pile {
    int n;
    double seconds;
};
const Pile kPiles[] = {{500, 10}, {1000, 20}, {2000, 40}, {4000, 90}};
// make bench's last part, bench/web/web_bench.py, which runs after this program, the same way.
constexpr double kWebLineSeconds = 50;
constexpr unsigned kSeed = 2024;
constexpr int kWarmFrames = 10;      // before the baseline: the renderer's and driver's first allocations
constexpr int kSettleSteps = 600;    // ten simulated seconds, update only: the pile forms and mostly sleeps
constexpr int kSettleFrames = 30;    // then whole frames, so the draw's buffers have grown to the pile
constexpr int kSamples = 200;        // rounds, each timing every quantity once
constexpr int kCircleSegments = 100; // testApp::setup's circle resolution

struct Spread {
    double median = 0, p10 = 0, p90 = 0;
    size_t count = 0;
};

Spread spreadOf(std::vector<double> samples) {
    Spread s;
    s.count = samples.size();
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.median = sortedRank(samples, 0.5);
    s.p10 = sortedRank(samples, 0.1);
    s.p90 = sortedRank(samples, 0.9);
    return s;
}

long residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
    }
    return -1;
}

// The 2000-body pile fills about three quarters of a 1280 x 720 window. 4000 bodies get a world
// of four times the area, as a 2560 x 1440 window rather than bigger walls behind a small window:
// then every body is on screen and costs the draw what it costs at 2000, and the larger clear
// and swap are paid by the floor too. Only if the display will not give us such a window do we
// fall back to walls of that size, and say so in the output.
void worldSize(int n, int& w, int& h) {
    w = n > 2000 ? 2560 : 1280;
    h = n > 2000 ? 1440 : 720;
}

int awakeBodies(const testApp& app) {
    int awake = 0;
    for (const auto& c : app.circleShapes) awake += c->body && c->body->IsAwake();
    for (const auto& b : app.boxShapes) awake += b->body && b->body->IsAwake();
    return awake;
}

// The pile as the app draws it right now: circles as fans around their centre, boxes as two
// triangles, turned with their bodies, indexed as the renderer's batch indexes them.
void buildFloor(testApp& app, FloorDraw& floor) {
    std::vector<FloorVertex> vertices;
    std::vector<uint32_t> indices;
    const uint32_t circleColor = ofColor::fromHex(testApp::circleColor).packed();
    const uint32_t boxColor = ofColor::fromHex(testApp::boxColor).packed();
    for (const auto& c : app.circleShapes) {
        const ofVec2f p = c->getPosition();
        const float a = ofDegToRad(c->getRotation());
        const auto center = uint32_t(vertices.size());
        vertices.push_back({p.x, p.y, circleColor});
        for (int i = 0; i < kCircleSegments; ++i) {
            const double t = a + 2.0 * M_PI * i / kCircleSegments;
            vertices.push_back(
                {p.x + c->radius * float(std::cos(t)), p.y + c->radius * float(std::sin(t)), circleColor});
        }
        for (uint32_t i = 0; i < uint32_t(kCircleSegments); ++i) {
            indices.insert(indices.end(), {center, center + 1 + i, center + 1 + (i + 1) % kCircleSegments});
        }
    }
    for (const auto& b : app.boxShapes) {
        const ofVec2f p = b->getPosition();
        const float a = ofDegToRad(b->getRotation());
        const float cs = std::cos(a), sn = std::sin(a);
        const float corners[4][2] = {{-b->halfWidth, -b->halfHeight},
                                     {b->halfWidth, -b->halfHeight},
                                     {b->halfWidth, b->halfHeight},
                                     {-b->halfWidth, b->halfHeight}};
        const auto first = uint32_t(vertices.size());
        for (const auto& k : corners) {
            vertices.push_back({p.x + cs * k[0] - sn * k[1], p.y + sn * k[0] + cs * k[1], boxColor});
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    floor.upload(vertices, indices);
}

void printSpread(const char* name, const std::vector<double>& samples) {
    const Spread s = spreadOf(samples);
    std::printf("%s %.6f %.6f %.6f %zu\n", name, s.median, s.p10, s.p90, s.count);
}

// One N in this process; the results go to stdout as "key value..." lines for the parent. order:
// the frame loop's, for every frame but the old order's own.
int runOne(int n, bool visible, ofFrameOrder order) {
    ofSetLogStreams(stderr, stderr); // stdout is the parent's pipe
    int worldW = 0, worldH = 0;
    worldSize(n, worldW, worldH);
    if (!openBenchWindow(worldW, worldH, visible)) return 1;
    ofAppBaseWindow& window = *ofGetWindow();
    ofGLRenderer& renderer = *ofGetCurrentRenderer();

    auto app = std::make_shared<testApp>();
    {
        ofMainLoop loop(window, app);
        ofSetMainLoop(&loop); // the status text's frame rate is the loop's
        loop.setup();
        ofSetVerticalSync(false); // setup asks for it; we want frames as fast as they come
        const bool walls = ofGetWidth() != worldW || ofGetHeight() != worldH;
        if (walls) app->physics.createBounds(0, 0, float(worldW), float(worldH));
        for (int i = 0; i < kWarmFrames; ++i) loop.frame();
        renderer.finish();

        const long rssBefore = residentBytes();
        ofSeedRandom(kSeed);
        spawnPile(*app, n, worldW, worldH);
        const long rssSpawned = residentBytes();
        for (int i = 0; i < kSettleSteps; ++i) app->update();
        const long rssStepped = residentBytes();
        for (int i = 0; i < kSettleFrames; ++i) loop.frame();
        renderer.finish();
        const long rssAfter = residentBytes();
        const ofDrawList& batch = renderer.getDrawList();
        const size_t batchBytes =
            batch.vertices.capacity() * sizeof(ofDrawVertex) + batch.indices.capacity() * sizeof(uint32_t);
        const int awakeStart = awakeBodies(*app);
        const int contacts = app->physics.getWorld()->GetContactCount();

        const int winW = window.getWidth(), winH = window.getHeight();
        const int fbW = window.getFramebufferWidth(), fbH = window.getFramebufferHeight();
        b2World* world = app->physics.getWorld();
        std::vector<double> update, step, stepCpu, draw, floorTimes, present, cpuDraw, picture, oldFrame, frame;
        int awakeLeast = awakeStart;
        int submitsPerDraw = 0;
        {
            // Built once from the settled pile; the pile hardly moves while we measure, and the
            // triangle count, which is what the floor is about, does not change at all.
            FloorDraw floor;
            buildFloor(*app, floor);
            renderer.setupScreen(winW, winH, fbW, fbH);
            floor.draw(); // the first draw from fresh buffers; untimed

            auto timeUpdate = [&] {
                const Clock::time_point t = Clock::now();
                app->physics.update();
                update.push_back(msSince(t));
            };
            auto timeStep = [&] {
                const double cpu = threadCpuMs();
                const Clock::time_point t = Clock::now();
                world->Step(1 / 60.f, 40, 20);
                step.push_back(msSince(t));
                stepCpu.push_back(threadCpuMs() - cpu);
            };
            auto timeDraw = [&] {
                const int submitsBefore = renderer.getSubmitCount();
                const Clock::time_point t = Clock::now();
                renderer.beginFrame(winW, winH, fbW, fbH);
                app->draw();
                renderer.finish();
                draw.push_back(msSince(t));
                submitsPerDraw = renderer.getSubmitCount() - submitsBefore;
            };
            auto timeFloor = [&] {
                const Clock::time_point t = Clock::now();
                renderer.beginFrame(winW, winH, fbW, fbH);
                floor.draw();
                floorTimes.push_back(msSince(t));
            };

            // Every round measures everything once, so all of it sees the same pile: one that
            // falls asleep halfway makes all the numbers cheaper alike, not just the last ones.
            // Update and step both advance the world, each from the state the other left. Which
            // of them goes first flips every second round: a round is three steps, so flipping
            // every round would give update every even-numbered step of the world and step every
            // odd one, and the pile's cost alternates with the step: that showed as a 3-5% gap.
            for (int k = 0; k < kSamples; ++k) {
                // The picture the last round left waiting is swapped here, outside every timing.
                loop.setFrameOrder(ofFrameOrder::sequential);
                if ((k / 2) % 2 == 0) {
                    timeUpdate();
                    timeStep();
                } else {
                    timeStep();
                    timeUpdate();
                }
                // The draws do not move the world; which goes first just alternates.
                if (k % 2 == 0) {
                    timeFloor();
                    timeDraw();
                } else {
                    timeDraw();
                    timeFloor();
                }
                Clock::time_point t = Clock::now();
                loop.present();
                loop.pace();
                loop.pollInput();
                present.push_back(msSince(t));

                // Each order's timed frame is the second of two of its own: the first after the
                // floor's draw starts with caches that draw filled, an update up to 1.5 ms slower.
                loop.frame();
                // The old order's whole frame, in its parts: the draw ends with the batch
                // submitted, the present with the swap's return (and the input's poll).
                t = Clock::now();
                loop.update();
                const Clock::time_point updated = Clock::now();
                loop.draw();
                const Clock::time_point submitted = Clock::now();
                loop.present();
                loop.pace();
                loop.pollInput();
                picture.push_back(msSince(submitted));
                cpuDraw.push_back(std::chrono::duration<double, std::milli>(submitted - updated).count());
                oldFrame.push_back(msSince(t));

                // Then the loop's own order, the second of two as well: overlapped, the first after
                // the old order's has no picture of its own to swap.
                loop.setFrameOrder(order);
                loop.frame();
                t = Clock::now();
                loop.frame();
                frame.push_back(msSince(t));
                awakeLeast = std::min(awakeLeast, awakeBodies(*app));
            }
        }
        const int awakeEnd = awakeBodies(*app);

        std::printf("n %d\n", n);
        std::printf("window %dx%d\n", winW, winH);
        std::printf("framebuffer %dx%d\n", fbW, fbH);
        std::printf("mode %s\n", walls ? "walls" : "window");
        std::printf("gl %s\n", glDescription().c_str());
        printSpread("update", update);
        printSpread("step", step);
        printSpread("step_cpu", stepCpu);
        printSpread("draw", draw);
        printSpread("floor", floorTimes);
        printSpread("present", present);
        printSpread("cpu_draw", cpuDraw);
        printSpread("picture", picture);
        printSpread("old_frame", oldFrame);
        printSpread("frame", frame);
        std::printf("rss_before %ld\n", rssBefore);
        std::printf("rss_after %ld\n", rssAfter);
        std::printf("rss_spawned %ld\n", rssSpawned);
        std::printf("rss_stepped %ld\n", rssStepped);
        std::printf("batch_bytes %zu\n", batchBytes);
        std::printf("awake_start %d\n", awakeStart);
        std::printf("awake_least %d\n", awakeLeast);
        std::printf("awake_end %d\n", awakeEnd);
        std::printf("contacts %d\n", contacts);
        std::printf("digest %016llx\n", static_cast<unsigned long long>(worldDigest(*world)));
        std::printf("submits_per_draw %d\n", submitsPerDraw);
        std::printf("bodies %d\n", app->physics.getBodyCount());
        std::fflush(stdout);
        ofSetMainLoop(nullptr);
    } // the loop lets go of the app while the window and its context are still there
    return 0;
}

Spread spreadFrom(const BenchResults& r, const std::string& key) {
    Spread s;
    std::sscanf(r.value(key).c_str(), "%lf %lf %lf %zu", &s.median, &s.p10, &s.p90, &s.count);
    return s;
}

long longFrom(const BenchResults& r, const std::string& key) { return std::atol(r.value(key).c_str()); }

std::string cell(const Spread& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%7.3f [%.3f-%.3f]", s.median, s.p10, s.p90);
    return text;
}

// The piles' tables and their "bench N=..." lines, from their children's reports in kPiles' order.
void printPiles(const std::vector<BenchResults>& reports, const std::string& orderName) {
    struct Row {
        int n;
        const BenchResults& r;
        Spread update, step, draw, floor, frame, present, cpuDraw, picture, oldFrame;
        long rssPerBody;
    };
    std::vector<Row> rows;
    for (size_t i = 0; i < reports.size(); ++i) {
        const int n = kPiles[i].n;
        const BenchResults& r = reports[i];
        rows.push_back({n, r, spreadFrom(r, "update"), spreadFrom(r, "step"), spreadFrom(r, "draw"),
                        spreadFrom(r, "floor"), spreadFrom(r, "frame"), spreadFrom(r, "present"),
                        spreadFrom(r, "cpu_draw"), spreadFrom(r, "picture"), spreadFrom(r, "old_frame"),
                        (longFrom(r, "rss_after") - longFrom(r, "rss_before")) / n});
    }

    std::printf("sandbox benchmark: the real testApp in its frame loop, one child process per N, seed %u\n", kSeed);
    std::printf("GL: %s\n", reports.front().value("gl", "?").c_str());
    std::printf("settle: %d update-only steps, then %d frames. Then %d rounds, each timing every one of these\n"
                "once; ms, median [p10-p90]:\n",
                kSettleSteps, kSettleFrames, kSamples);
    std::printf("  update: app->physics.update()         one after the other on the same world,\n"
                "  step:   b2World::Step(1/60, 40, 20)   the order flipping every second round;\n"
                "  draw:   setupScreen + clear + app->draw() + finish           one after the other,\n"
                "  floor:  clear + every circle as a 100-triangle fan and every box as 2 triangles,\n"
                "          from static buffers built once, in one call, + glFinish; the order alternating;\n"
                "  old:    ofMainLoop::frame() in the old, sequential order (update, clear, draw, swap, events),\n"
                "          the second of two,\n"
                "          in its parts: cpu_draw (clear + app->draw() + the batch submitted) and picture\n"
                "          (from the submission to the swap's return, then the events);\n"
                "  frame:  ofMainLoop::frame() in %s order, the second of two after the old ones.\n"
                "rss/body: VmRSS after the settle minus VmRSS before the bodies were made, over N.\n\n",
                orderName.c_str());
    std::printf("%5s %-9s %-23s %-23s %-23s %-23s %-23s %8s %9s %10s %12s\n", "N", "window", "update", "step", "draw",
                "floor", "frame", "rss/body", "upd/step", "draw/floor", "frame/(s+f)");
    for (const Row& row : rows) {
        std::printf("%5d %-9s %-23s %-23s %-23s %-23s %-23s %8ld %9.3f %10.3f %12.3f\n", row.n,
                    row.r.value("window").c_str(), cell(row.update).c_str(), cell(row.step).c_str(),
                    cell(row.draw).c_str(), cell(row.floor).c_str(), cell(row.frame).c_str(), row.rssPerBody,
                    ratio(row.update.median, row.step.median), ratio(row.draw.median, row.floor.median),
                    ratio(row.frame.median, row.step.median + row.floor.median));
    }
    std::printf("\n%5s %-7s %16s %9s %6s %11s %12s %21s %19s\n", "N", "mode", "awake", "contacts", "draws",
                "floor tris", "batch bytes", "rss/body made+step+draw", "swap+poll ms");
    for (const Row& row : rows) {
        char awake[48];
        std::snprintf(awake, sizeof awake, "%ld/%ld/%ld", longFrom(row.r, "awake_start"),
                      longFrom(row.r, "awake_least"), longFrom(row.r, "awake_end"));
        const long circles = (row.n + 1) / 2, boxes = row.n / 2;
        const long before = longFrom(row.r, "rss_before"), made = longFrom(row.r, "rss_spawned"),
                   stepped = longFrom(row.r, "rss_stepped"), after = longFrom(row.r, "rss_after");
        char rss[64];
        std::snprintf(rss, sizeof rss, "%ld+%ld+%ld", (made - before) / row.n, (stepped - made) / row.n,
                      (after - stepped) / row.n);
        std::printf("%5d %-7s %16s %9ld %6ld %11ld %12ld %21s %19s\n", row.n, row.r.value("mode").c_str(), awake,
                    longFrom(row.r, "contacts"), longFrom(row.r, "submits_per_draw"),
                    circles * kCircleSegments + boxes * 2, longFrom(row.r, "batch_bytes"), rss,
                    cell(row.present).c_str());
    }
    std::printf("(awake: bodies awake at the start, the fewest in any round, at the end; draws: GL draw calls in one "
                "app draw;\n"
                " batch bytes: the renderer's batch capacity after the settle; rss/body split into making the bodies,\n"
                " the settle's steps and its frames.)\n\n");
    std::printf("%5s %-23s %-23s %-23s %-23s %8s %9s\n", "N", "cpu_draw", "picture", "old_frame", "frame", "frame/max",
                "frame/old");
    for (const Row& row : rows) {
        const double bound = std::max(row.update.median + row.cpuDraw.median, row.picture.median);
        std::printf("%5d %-23s %-23s %-23s %-23s %8.3f %9.3f\n", row.n, cell(row.cpuDraw).c_str(),
                    cell(row.picture).c_str(), cell(row.oldFrame).c_str(), cell(row.frame).c_str(),
                    ratio(row.frame.median, bound), ratio(row.frame.median, row.oldFrame.median));
    }
    std::printf("(frame/max: the frame over the larger of update + cpu_draw and picture; frame/old: over old_frame.\n"
                " The world's digest after the rounds: the same in either order, see --digest.)\n\n");
    for (const Row& row : rows) {
        std::printf("bench N=%d update_ms=%.3f step_ms=%.3f draw_ms=%.3f floor_ms=%.3f cpu_draw_ms=%.3f "
                    "picture_ms=%.3f old_frame_ms=%.3f frame_ms=%.3f rss_per_body_bytes=%ld digest=%s\n",
                    row.n, row.update.median, row.step.median, row.draw.median, row.floor.median, row.cpuDraw.median,
                    row.picture.median, row.oldFrame.median, row.frame.median, row.rssPerBody,
                    row.r.value("digest").c_str());
    }
}

// The children's jobs: every pile, then every crowded case, then every latency case, as selected,
// each in a visible window where asked.
void planJobs(bool piles, bool crowd, bool latency, bool visible, std::vector<BenchProgress::Job>& plan,
              std::vector<std::vector<std::string>>& args) {
    if (piles) {
        for (const Pile& pile : kPiles) {
            plan.push_back({"N=" + std::to_string(pile.n), pile.seconds});
            args.push_back({"--n", std::to_string(pile.n)});
        }
    }
    if (crowd) {
        for (const CrowdCaseInfo& c : crowdCaseList()) {
            plan.push_back({"case " + c.name, c.seconds});
            args.push_back({"--case", c.name});
        }
    }
    if (latency) {
        for (const LatencyCaseInfo& c : latencyCaseList()) {
            plan.push_back({"latency " + c.name, c.seconds});
            args.push_back({"--latency-case", c.name});
        }
    }
    if (visible) {
        for (auto& a : args) a.push_back("--visible");
    }
}

// Every job twice, side by side: as make bench runs it and in the old order throughout; their
// worlds' digests must agree. A pile's rounds run both orders, so there it is mixed against old.
int runDigests(const std::string& self, bool visible, bool piles, bool crowd, const std::string& logPath) {
    std::vector<BenchProgress::Job> plan;
    std::vector<std::vector<std::string>> args;
    planJobs(piles, crowd, false, visible, plan, args);
    FILE* log = openBenchLog(logPath);
    if (!log) return 1;
    int differing = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::vector<std::string>& asRun = args[i];
        std::vector<std::string> old = args[i];
        old.push_back("--old-order");
        std::fprintf(stderr, "sandbox_bench: digests of %s, %zu of %zu\n", plan[i].label.c_str(), i + 1, plan.size());
        FILE* oldLog = std::tmpfile(); // the two children's lines apart, each then in one piece
        auto oldRun = std::async(std::launch::async, [&] { return runChild(self, old, oldLog, [] {}); });
        std::fprintf(log, "--- sandbox_bench: %s\n", plan[i].label.c_str());
        const BenchResults r = runChild(self, asRun, log, [] {});
        const BenchResults o = oldRun.get();
        std::fprintf(log, "--- sandbox_bench: %s, old order\n", plan[i].label.c_str());
        std::rewind(oldLog);
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, oldLog)) > 0;) std::fwrite(buffer, 1, got, log);
        std::fclose(oldLog);
        if (r.failed() || o.failed()) {
            std::fprintf(stderr, "sandbox_bench: %s failed: %s\n(all it logged is in %s)\n", plan[i].label.c_str(),
                         (r.failed() ? r.error : o.error).c_str(), logPath.c_str());
            std::fclose(log);
            return 1;
        }
        const std::string digest = r.value("digest"), oldDigest = o.value("digest");
        const bool equal = !digest.empty() && digest == oldDigest;
        differing += !equal;
        // The slowest frames beside each other, though two children side by side slow each other down.
        const std::string slowest =
            r.value("frame_max_ms").empty()
                ? ""
                : " frame_max_ms as_run=" + r.value("frame_max_ms") + " old_order=" + o.value("frame_max_ms");
        std::printf("digest %s as_run=%s old_order=%s %s%s\n", plan[i].label.c_str(), digest.c_str(), oldDigest.c_str(),
                    equal ? "equal" : "DIFFERENT", slowest.c_str());
        std::fflush(stdout);
    }
    std::fclose(log);
    std::printf("%s\n", differing ? "the orders' worlds differ" : "every world the same in either order");
    return differing ? 1 : 0;
}

// Every pile and crowded case, each in a child of its own, with their progress on stderr and the
// program's own log lines in a file; then the report, once, on stdout.
int runAll(const std::string& self, bool visible, bool oldOrder, bool piles, bool crowd, bool latency,
           bool webLineAfter, BenchClock::time_point started, const std::string& logPath) {
    std::vector<BenchProgress::Job> plan;
    std::vector<std::vector<std::string>> args;
    planJobs(piles, crowd, latency, visible, plan, args);
    const size_t pileJobs = piles ? std::size(kPiles) : 0;
    if (oldOrder) {
        for (auto& a : args) a.push_back("--old-order");
    }

    FILE* log = openBenchLog(logPath);
    if (!log) return 1;
    const size_t runsHere = plan.size();
    if (webLineAfter) plan.push_back({"the web line", kWebLineSeconds});
    BenchProgress progress(plan, runsHere, started);
    std::vector<BenchResults> reports;
    for (size_t i = 0; i < runsHere; ++i) {
        progress.start(i);
        std::fprintf(log, "--- sandbox_bench: %s\n", plan[i].label.c_str());
        const BenchClock::time_point jobStart = BenchClock::now();
        BenchResults r = runChild(self, args[i], log, [&] { progress.tick(); });
        std::fprintf(log, "--- took %s\n", BenchProgress::duration(msSince(jobStart) / 1000).c_str());
        if (r.failed()) {
            progress.clear();
            std::fprintf(stderr, "sandbox_bench: %s failed: %s\n(all it logged is in %s)\n", plan[i].label.c_str(),
                         r.error.c_str(), logPath.c_str());
            std::fclose(log);
            return 1;
        }
        reports.push_back(std::move(r));
    }
    std::fclose(log);
    progress.finish();

    if (piles)
        printPiles({reports.begin(), reports.begin() + long(pileJobs)},
                   oldOrder ? "the old" : "the shipped (with vertical sync off: overlapped)");
    std::vector<std::string> latencyCases;
    std::vector<BenchResults> latencyReports;
    for (size_t i = pileJobs; i < reports.size(); ++i) {
        if (args[i][0] == "--latency-case") {
            latencyCases.push_back(args[i][1]);
            latencyReports.push_back(reports[i]);
            continue;
        }
        std::printf("bench case=%s", args[i][1].c_str());
        for (const auto& [key, value] : reports[i].lines) std::printf(" %s=%s", key.c_str(), value.c_str());
        std::printf("\n");
    }
    if (!latencyReports.empty()) printLatencyReport(latencyCases, latencyReports);
    std::printf("\n(%zu runs, %s since the command began; the program's own log lines are in %s)\n", runsHere,
                BenchProgress::duration(progress.elapsedSeconds()).c_str(), logPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int n = 0;
    std::string crowdCase, latencyCase, latencyApp, logPath, against;
    bool visible = false, piles = true, crowd = true, latency = true, webLineAfter = false, oldOrder = false,
         digests = false;
    double startedAt = 0; // the whole command's start, Unix seconds; 0: this program's
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--n") == 0 && i + 1 < argc) {
            n = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc) {
            crowdCase = argv[++i];
        } else if (std::strcmp(argv[i], "--latency-case") == 0 && i + 1 < argc) {
            latencyCase = argv[++i];
        } else if (std::strcmp(argv[i], "--latency-app") == 0 && i + 1 < argc) {
            latencyApp = argv[++i];
        } else if (std::strcmp(argv[i], "--piles") == 0) {
            crowd = latency = false;
        } else if (std::strcmp(argv[i], "--crowd") == 0) {
            piles = latency = false;
        } else if (std::strcmp(argv[i], "--latency") == 0) {
            piles = crowd = false;
        } else if (std::strcmp(argv[i], "--old-order") == 0) {
            oldOrder = true;
        } else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) {
            against = argv[++i];
        } else if (std::strcmp(argv[i], "--digest") == 0) {
            digests = true;
        } else if (std::strcmp(argv[i], "--visible") == 0) {
            visible = true;
        } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            logPath = argv[++i];
        } else if (std::strcmp(argv[i], "--started") == 0 && i + 1 < argc) {
            startedAt = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--web-line-after") == 0) {
            webLineAfter = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--piles | --crowd | --latency | --n BODIES | --case NAME | --latency-case NAME]\n"
                         "       [--digest | --against UPSTREAM_BENCH] [--old-order] [--visible] [--log FILE]\n"
                         "       [--started UNIX_SECONDS] [--web-line-after]\n",
                         argv[0]);
            return 2;
        }
    }
    // As shipped on the desktop; with vertical sync off, as the piles and crowded cases run, every
    // frame runs late there, so that is the overlapped order throughout.
    const ofFrameOrder order = oldOrder ? ofFrameOrder::sequential : ofFrameOrder::overlappedWhenLate;
    if (n > 0) return runOne(n, visible, order);
    if (!crowdCase.empty()) return runCrowdCase(crowdCase, visible, order);
    if (!latencyApp.empty()) return runLatencyApp(latencyApp);
    const std::string self = selfPath(argv[0]);
    if (!latencyCase.empty()) return runLatencyCase(self, latencyCase);
    if (logPath.empty()) logPath = self.substr(0, self.rfind('/') + 1) + "sandbox_bench.log";
    if (digests) return runDigests(self, visible, piles, crowd, logPath);
    if (!against.empty()) {
        std::vector<BenchProgress::Job> plan;
        std::vector<std::vector<std::string>> args;
        planJobs(piles, crowd, false, visible, plan, args);
        return runBox2dAgainst(self, against, plan, args, logPath);
    }
    // The command's start, from the system clock, on the steady clock the progress runs on.
    BenchClock::time_point started = BenchClock::now();
    if (startedAt > 0) {
        const double ago =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - startedAt;
        started -= std::chrono::duration_cast<BenchClock::duration>(std::chrono::duration<double>(std::max(0.0, ago)));
    }
    return runAll(self, visible, oldOrder, piles, crowd, latency, webLineAfter, started, logPath);
}
