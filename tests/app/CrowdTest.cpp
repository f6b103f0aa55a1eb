// The sandbox in a crowded world: a key held at one point for a minute, and the whole window
// sprayed full. Nothing here is timed; what must hold is that the pile stays a pile (no body
// squeezed deep into others, no column standing on one pixel), that the window still fills,
// and that every refused spawn is said and counted truly.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "AppHarness.h"
#include "LogCapture.h"
#include "PileCoverage.h"
#include "ofEvents.h"
#include "ofUtils.h"
#include "ofxPhysicsScale.h"

namespace {
const std::string kNoRoom = "testApp:: - no room for ";

// A settled pile overlaps by well under a pixel; a squeezed one keeps bodies deep in each
// other, where the solver goes on pushing every step. Half the smallest body (a circle of
// radius 4) is deep. A minute of c at one point used to leave hundreds of contacts that deep,
// and a window sprayed full about eight hundred; a pile may have a few, fresh or at its edge.
constexpr float kDeep = 4;  // pixels
constexpr int kFewDeep = 5; // contacts

// How many contacts, between bodies or with a wall, overlap deeper than depth pixels.
int contactsDeeperThan(b2World& world, float depth) {
    int deep = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2WorldManifold points;
        c->GetWorldManifold(&points);
        float deepest = 0;
        for (int i = 0; i < c->GetManifold()->pointCount; ++i) deepest = std::max(deepest, -points.separations[i]);
        deep += deepest * kPixelsPerMetre > depth;
    }
    return deep;
}

class Crowd : public ::testing::Test {
  protected:
    void SetUp() override { ofSeedRandom(11); }
    int shapes() const { return int(harness.app->circleShapes.size() + harness.app->boxShapes.size()); }
    b2World& world() { return *harness.app->physics.getWorld(); }
    // Steps only the world between input, as the frame loop's update does, with a whole frame
    // now and then: the physics is what is under test, and drawing thousands of frames would
    // only make the suite slow.
    void step(int frame) {
        if (frame % 60 == 0) {
            harness.frame();
        } else {
            harness.app->update();
        }
    }

    LogCapture log{OF_LOG_NOTICE};
    AppHarness harness;
};

TEST_F(Crowd, HoldingCAtOnePointForAMinuteKeepsAPileNotAColumn) {
    ofNotifyMouseMoved(640, 600);
    float widest = 0; // the widest spread of the circles once the first 60 are made
    for (int frame = 0; frame < 3600; ++frame) {
        if (frame % 2 == 0) ofNotifyKeyPressed('c'); // 30 repeats a second
        step(frame);
        ASSERT_EQ(harness.app->physics.getBodyCount(), 1 + shapes()) << "frame " << frame;
        if (frame % 300 == 299 && harness.app->circleShapes.size() >= 60) {
            float left = 1280, right = 0;
            for (const auto& c : harness.app->circleShapes) {
                left = std::min(left, c->getPosition().x);
                right = std::max(right, c->getPosition().x);
            }
            widest = std::max(widest, right - left);
        }
    }
    ofNotifyKeyReleased('c');
    for (int frame = 0; frame < 60; ++frame) harness.app->update();

    // A column stands within a pixel of x = 640; a pile spreads along the top wall.
    EXPECT_GT(widest, 400);
    EXPECT_LE(contactsDeeperThan(world(), kDeep), kFewDeep);
    // Once the pile reached the cursor it was too pressed for more: refused, and said once.
    EXPECT_LT(shapes(), 1800);
    EXPECT_EQ(log.count(kNoRoom), 1) << log.output();
}

TEST_F(Crowd, SprayingTheWholeWindowFillsItAndThenRefusesWhatWouldNotFit) {
    // c and b held and swept all over the window: four repeats a frame at random points.
    int frame = 0;
    for (int request = 0; request < 3000; ++frame) {
        for (int k = 0; k < 4; ++k, ++request) {
            ofNotifyMouseMoved(ofRandom(0, 1280), ofRandom(0, 720));
            ofNotifyKeyPressed(request % 2 == 0 ? 'c' : 'b');
        }
        step(frame);
        ASSERT_EQ(harness.app->physics.getBodyCount(), 1 + shapes()) << "frame " << frame;
    }
    ofNotifyKeyReleased('c');
    ofNotifyKeyReleased('b');
    for (int settle = 0; settle < 300; ++settle) harness.app->update();
    EXPECT_LT(shapes(), 3000);                        // some were refused...
    EXPECT_EQ(log.count(kNoRoom), 1) << log.output(); // ...and said once, for the held keys
    EXPECT_LE(contactsDeeperThan(world(), kDeep), kFewDeep);
    for (const auto& c : harness.app->circleShapes) {
        const ofVec2f p = c->getPosition();
        ASSERT_TRUE(p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720) << p.x << ", " << p.y;
    }
    for (const auto& b : harness.app->boxShapes) {
        const ofVec2f p = b->getPosition();
        ASSERT_TRUE(p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720) << p.x << ", " << p.y;
    }

    // ...and yet the pile covers most of the window, as the user sees it.
    EXPECT_GE(pileCoverage(harness.frameAndRead()), 0.7);

    // Deep in the full pile, next to the top wall, there is no room: a held c makes nothing and
    // says so once; letting go and pressing again says so again.
    log.clear();
    const int before = shapes();
    const int bodies = harness.app->physics.getBodyCount();
    ofNotifyMouseMoved(640, 12);
    for (int i = 0; i < 5; ++i) ofNotifyKeyPressed('c');
    ofNotifyKeyReleased('c');
    ofNotifyKeyPressed('b');
    EXPECT_EQ(shapes(), before);
    EXPECT_EQ(log.count(kNoRoom), 2) << log.output();
    EXPECT_EQ(log.count(kNoRoom + "a circle at (640, 12)"), 1) << log.output();

    // A click there makes no circle either, but still grabs the body under the cursor.
    ofNotifyMousePressed(640, 12, 0);
    EXPECT_EQ(shapes(), before);
    EXPECT_EQ(log.count(kNoRoom), 3) << log.output();
    EXPECT_EQ(harness.app->physics.getJointCount(), 1);
    EXPECT_EQ(harness.app->physics.getBodyCount(), bodies + 1); // the grab's anchor, nothing more
    ofNotifyMouseReleased(640, 12, 0);
    EXPECT_EQ(harness.app->physics.getJointCount(), 0);
}

} // namespace
