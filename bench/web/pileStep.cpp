// The step of make bench's settled 2000-body pile, built twice from this one file: natively and for
// the browser, so that web_step/native_step compares Box2D's step in WebAssembly with the native one
// on the very same pile. The pile is made as the native bench makes its N=2000 pile: the real
// testApp in a 1280 x 720 window, seed 2024, half circles and half boxes spawned with c and b over a
// jittered grid, 600 update-only steps and 30 frames to settle against the top wall; then rounds
// that each time the app's update and one bare b2World::Step, the order flipping every second
// round, as the native bench times them.
//
// Prints "key value..." lines on stdout (the browser's console on the web) and exits. Both sides
// make the very same bodies, which the digest of their places and masses shows; from there each
// float rounding of the other side's maths (sines, square roots) grows in the pile, so the settled
// piles are alike in their counts but not body for body.
#include <algorithm>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "WorldDigest.h"
#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofMainLoop.h"
#include "ofUtils.h"
#include "pileSpawn.h"
#include "testApp.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kBodies = 2000;
constexpr int kWidth = 1280, kHeight = 720;
constexpr unsigned kSeed = 2024;
constexpr int kSettleSteps = 600;
constexpr int kSettleFrames = 30;
constexpr int kSamples = 200;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// "name median p10 p90 count", milliseconds.
void printSpread(const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto rank = [&](double q) { return samples[size_t(std::lround(q * double(samples.size() - 1)))]; };
    std::printf("%s %.6f %.6f %.6f %zu\n", name, rank(0.5), rank(0.1), rank(0.9), samples.size());
}
} // namespace

int main() {
    if (!ofCreateWindow({kWidth, kHeight, OF_WINDOW, false, "pile step"})) return 1;
    auto app = std::make_shared<testApp>();
    std::vector<double> update, step;
    {
        ofMainLoop loop(*ofGetWindow(), app);
        loop.setup();
        ofSeedRandom(kSeed);
        spawnPile(*app, kBodies, kWidth, kHeight);
        b2World* world = app->physics.getWorld();
        double digest = 0;
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            digest += double(body->GetPosition().x) + double(body->GetPosition().y) + double(body->GetMass());
        }
        for (int i = 0; i < kSettleSteps; ++i) app->update();
        for (int i = 0; i < kSettleFrames; ++i) loop.frame();

        for (int k = 0; k < kSamples; ++k) {
            for (int which = 0; which < 2; ++which) {
                const Clock::time_point t = Clock::now();
                if ((which == 0) == ((k / 2) % 2 == 0)) {
                    app->physics.update();
                    update.push_back(msSince(t));
                } else {
                    world->Step(1 / 60.f, 40, 20);
                    step.push_back(msSince(t));
                }
            }
        }
        int awake = 0;
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            awake += body->GetType() == b2_dynamicBody && body->IsAwake();
        }
        std::printf("bodies %d\n", app->physics.getBodyCount());
        std::printf("digest %.6f\n", digest);
        std::printf("awake %d\n", awake);
        std::printf("contacts %d\n", world->GetContactCount());
        // Bit for bit, to tell whether two builds for the same side step alike.
        std::printf("world %016llx\n", static_cast<unsigned long long>(worldDigest(*world)));
        loop.shutdown();
    }
    printSpread("update", update);
    printSpread("step", step);
    std::fflush(stdout);
    return 0;
}
