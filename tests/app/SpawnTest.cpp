/*
 * Drives the app through its real window with synthetic mouse and key events, and checks which
 * shapes appear, where they sit, how they are coloured and what the mouse holds. Events change the
 * shape lists and the joint at once, so many checks follow a notify call directly; movement needs
 * frames stepped through the harness. Body counts tie the tests together: the walls are one body,
 * each shape made adds one, and the first grab adds an anchor that stays. The window is shared
 * with other tests, so a test that goes full screen must bring it back to 1280 x 720.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "LogCapture.h"
#include "ofEvents.h"
#include "ofUtils.h"

namespace {
const ofColor kGreen{0, 255, 0};
const ofColor kBoxRed{191, 37, 69};

class Spawn : public ::testing::Test {
  protected:
    // The harness member is built before SetUp runs, so the seed is set after the app's own setup,
    // and the random sizes drawn in a test start from the same point on each run.
    void SetUp() override { ofSeedRandom(7); }
    int shapes() const { return int(harness.app->circleShapes.size() + harness.app->boxShapes.size()); }
    // Counts the walls too, as one body: an app without shapes gives 1, not 0.
    int bodies() { return harness.app->physics.getBodyCount(); }
    int joints() { return harness.app->physics.getJointCount(); }

    AppHarness harness;
};

TEST_F(Spawn, EachPressOfCOrBMakesOneShape) {
    ofNotifyMouseMoved(640, 400);
    for (int i = 0; i < 5; ++i) ofNotifyKeyPressed('c');
    for (int i = 0; i < 3; ++i) ofNotifyKeyPressed('b');
    harness.frame();
    EXPECT_EQ(harness.app->circleShapes.size(), 5u);
    EXPECT_EQ(harness.app->boxShapes.size(), 3u);
    // Five circles, three boxes and the walls: 5 + 3 + 1 = 9. No press of the mouse has happened,
    // so there is no anchor to count.
    EXPECT_EQ(bodies(), 9);
    for (const auto& c : harness.app->circleShapes) {
        EXPECT_GE(c->radius, 4);
        EXPECT_LT(c->radius, 20);
        EXPECT_FLOAT_EQ(c->fixtureDef.density, 3.0f);
    }
    for (const auto& b : harness.app->boxShapes) {
        EXPECT_GE(b->getWidth(), 4);
        EXPECT_LT(b->getWidth(), 20);
        EXPECT_GE(b->getHeight(), 4);
        EXPECT_LT(b->getHeight(), 20);
    }
}

TEST_F(Spawn, OtherKeysDoNothing) {
    // 99 is 'c', so 99 + 256 has the same low byte; a handler that narrowed the key to a char
    // would take it for 'c' and make a circle.
    for (int key : {int('C'), int('B'), int('T'), int('x'), int(' '), 0, -1, int(OF_KEY_LEFT), 99 + 256}) {
        SCOPED_TRACE(key);
        ofNotifyKeyPressed(key);
        harness.frame();
        EXPECT_EQ(shapes(), 0);
        EXPECT_EQ(bodies(), 1);
        EXPECT_FALSE(testWindow().isFullscreen());
    }
}

TEST_F(Spawn, AShapeMadeBeforeAnyMouseEventSitsAtTheTopLeftCorner) {
    ofNotifyKeyPressed('c');
    ofNotifyKeyPressed('b');
    for (const ofVec2f p : {harness.app->circleShapes[0]->getPosition(), harness.app->boxShapes[0]->getPosition()}) {
        EXPECT_NEAR(p.x, 0, 1e-4);
        EXPECT_NEAR(p.y, 0, 1e-4);
    }
}

TEST_F(Spawn, ShapesAreCentredOnTheMouseInWholePixels) {
    ofNotifyMouseMoved(300.9f, 200.7f);
    ofNotifyKeyPressed('b');
    const ofVec2f p = harness.app->boxShapes[0]->getPosition();
    // The fraction is cut off, not rounded: 300.9 gives 300 and 200.7 gives 200, where rounding
    // would give 301 and 201.
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 200, 1e-3);
}

TEST_F(Spawn, ShapesRiseToTheTopWallAndAreDrawnInTheirColours) {
    // The two shapes start 400 pixels apart, so they rise without meeting and neither covers the
    // other's pixel.
    ofNotifyMouseMoved(400, 600);
    ofNotifyKeyPressed('c');
    ofNotifyMouseMoved(800, 600);
    ofNotifyKeyPressed('b');
    harness.frames(240); // four seconds of simulated time
    const ofVec2f circle = harness.app->circleShapes[0]->getPosition();
    const ofVec2f box = harness.app->boxShapes[0]->getPosition();
    // y grows downwards, so a small y is near the top. A circle's radius stays under 20, so one
    // resting against the wall has its centre within 25.
    EXPECT_LT(circle.y, 25);
    EXPECT_LT(box.y, 25);
    const ofFramePixels pixels = harness.frameAndRead();
    EXPECT_EQ(pixels.at(int(circle.x), int(circle.y)), kGreen);
    EXPECT_EQ(pixels.at(int(box.x), int(box.y)), kBoxRed);
}

TEST_F(Spawn, BoxesAreDrawnOverCircles) {
    ofNotifyMouseMoved(640, 360);
    ofNotifyKeyPressed('b'); // older than the circle, drawn after it all the same
    ofNotifyKeyPressed('c');
    // Drawn as they were made, before a step pushes them apart.
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    renderer.beginFrame(1280, 720, 1280, 720);
    harness.app->draw();
    const ofFramePixels pixels = renderer.readPixels();
    // Both shapes are centred on this pixel, so its colour tells which was drawn last.
    EXPECT_EQ(pixels.at(640, 360), kBoxRed);
}

TEST_F(Spawn, EveryMouseButtonMakesALargeCircleAndGrabsIt) {
    for (int button : {0, 1, 2}) {
        SCOPED_TRACE(button);
        ofNotifyMouseMoved(640, 400);
        ofNotifyMousePressed(640, 400, button);
        const auto& circle = harness.app->circleShapes.back();
        EXPECT_GE(circle->radius, 20);
        EXPECT_LT(circle->radius, 100);
        EXPECT_FLOAT_EQ(circle->fixtureDef.restitution, 0.9f);
        EXPECT_EQ(joints(), 1);
        // The joint must go before the next round, since a press while one is held grabs nothing
        // more.
        ofNotifyMouseReleased(640, 400, button);
        EXPECT_EQ(joints(), 0);
        harness.frame();
    }
}

TEST_F(Spawn, HoldingCountsTheAnchorAndTheJointAndReleaseKeepsTheAnchor) {
    ofNotifyMouseMoved(640, 400);
    ofNotifyKeyPressed('c');
    ofNotifyKeyPressed('b');
    harness.frame();
    ofNotifyMousePressed(640, 400, 0);
    harness.frame();
    // Two keys and one press make three shapes; with the walls and the anchor that is five bodies.
    // The count is the same after the release, when only the joint has gone.
    EXPECT_EQ(bodies(), shapes() + 2); // the walls and the anchor
    EXPECT_EQ(joints(), 1);
    ofNotifyMouseReleased(640, 400, 0);
    harness.frame();
    EXPECT_EQ(joints(), 0);
    EXPECT_EQ(bodies(), shapes() + 2);
}

TEST_F(Spawn, ASecondPressWhileHoldingMakesACircleButGrabsNothingMore) {
    ofNotifyMousePressed(640, 400, 0);
    ofNotifyMousePressed(640, 400, 1);
    EXPECT_EQ(harness.app->circleShapes.size(), 2u);
    EXPECT_EQ(joints(), 1);
    // Button 0 began the hold, and letting go of button 1 ends it.
    ofNotifyMouseReleased(640, 400, 1); // either button lets go
    EXPECT_EQ(joints(), 0);
}

TEST_F(Spawn, TheHeldCircleFollowsADragAndFliesOnWhenReleased) {
    ofNotifyMouseMoved(400, 400);
    ofNotifyMousePressed(400, 400, 0);
    const auto circle = harness.app->circleShapes.back();
    // Thirty drags of 10 pixels take the mouse from 400 to 700. The still frames after them let
    // the circle catch up, and the tolerance of 15 leaves room for it to hang slightly off the
    // point.
    for (int i = 1; i <= 30; ++i) {
        ofNotifyMouseDragged(400.0f + 10 * i, 400, 0);
        harness.frame();
    }
    harness.frames(30);
    const ofVec2f held = circle->getPosition();
    EXPECT_NEAR(held.x, 700, 15);
    EXPECT_NEAR(held.y, 400, 15);

    for (int i = 1; i <= 5; ++i) {
        ofNotifyMouseDragged(700.0f + 20 * i, 400, 0);
        harness.frame();
    }
    ofNotifyMouseReleased(800, 400, 0);
    // Read before another frame runs, so this is the speed the drag gave, in metres per second,
    // while the positions are in pixels.
    const b2Vec2 v = circle->body->GetLinearVelocity();
    EXPECT_GT(v.x, 1.0f) << "a release mid-throw keeps the body's momentum";
    const float xAtRelease = circle->getPosition().x;
    harness.frames(5);
    EXPECT_GT(circle->getPosition().x, xAtRelease);
}

TEST_F(Spawn, FullScreenTogglesAndComesBackToTheSameWindowSize) {
    ofNotifyKeyPressed('t');
    EXPECT_TRUE(testWindow().isFullscreen());
    ofNotifyKeyPressed('t');
    EXPECT_FALSE(testWindow().isFullscreen());
    // The full screen flag changes at once but the size may follow some frames later, so frames
    // are run until it does, with a limit so that a failure ends the test instead of hanging it.
    for (int i = 0; i < 500 && (ofGetWidth() != 1280 || ofGetHeight() != 720); ++i) harness.frame();
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(ofGetHeight(), 720);
    EXPECT_EQ(bodies(), 1);
}
// The walls keep the window's size at setup. A shape whose centre would lie beyond them is not
// made, and that is said once a press; on a wall line or in a corner it is made, as ever.
TEST_F(Spawn, AShapeIsMadeOnlyWithItsCentreInsideTheWallsOrOnThem) {
    const struct {
        // The bounds are inclusive: 1280 and 720 are still in, while 1281, 721 and -1 are one
        // pixel out.
        float x, y;
        bool inside;
    } points[] = {{0, 0, true},       {1280, 720, true}, {1280, 300, true}, {640, 720, true},   {1279, 719, true},
                  {1281, 300, false}, {640, 721, false}, {-1, 300, false},  {1900, 1000, false}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        LogCapture log{OF_LOG_NOTICE};
        // Shapes pile up from point to point, so each round compares with its own starting count:
        // the five inside points leave 15, and the outside ones must keep it there.
        const int before = shapes();
        ofNotifyMouseMoved(p.x, p.y);
        // The second 'c' comes without a release, as from a held key. Outside the walls these
        // three presses give one line, which names the circle because 'c' came first.
        for (int key : {'c', 'c', 'b'}) ofNotifyKeyPressed(key);
        ofNotifyKeyReleased('c');
        ofNotifyKeyReleased('b');
        EXPECT_EQ(shapes(), before + (p.inside ? 3 : 0));
        EXPECT_EQ(bodies(), 1 + shapes());
        const std::string refused = "[notice ] testApp:: - no room for a circle at (" + std::to_string(int(p.x)) +
                                    ", " + std::to_string(int(p.y)) +
                                    "): it is outside the walls; nothing is made there -\n";
        EXPECT_EQ(log.output(), p.inside ? "" : refused);
        harness.frame();
    }
}

// Full screen on a screen larger than the window (the test's X screen is 1920 x 1080): keys and
// a click past the walls make nothing, each press said once; inside them all is as before.
TEST_F(Spawn, InAFullScreenLargerThanTheWallsNothingIsMadePastThem) {
    ofNotifyKeyPressed('t');
    for (int i = 0; i < 500 && ofGetWidth() <= 1280; ++i) harness.frame();
    // Without a screen larger than the walls, (1500, 900) would test nothing, so the test stops
    // here.
    ASSERT_GT(ofGetWidth(), 1280);
    ASSERT_GT(ofGetHeight(), 720);
    LogCapture log{OF_LOG_NOTICE};

    ofNotifyMouseMoved(1500, 900);
    for (int i = 0; i < 5; ++i) ofNotifyKeyPressed('c'); // held: one notice
    ofNotifyKeyPressed('b');
    ofNotifyKeyReleased('c');
    ofNotifyKeyReleased('b');
    ofNotifyMousePressed(1500, 900, 0);
    ofNotifyMouseReleased(1500, 900, 0);
    harness.frames(3);
    EXPECT_EQ(shapes(), 0);
    // One notice for the run of keys and one for the click.
    EXPECT_EQ(log.count("testApp:: - no room for a circle at (1500, 900): it is outside the walls"), 2) << log.output();
    // The shorter text would also match a notice about another shape or place, so an equal count
    // shows there was none.
    EXPECT_EQ(log.count("testApp:: - no room for "), 2) << log.output();
    EXPECT_EQ(joints(), 0);

    ofNotifyMouseMoved(640, 360);
    ofNotifyKeyPressed('c');
    ofNotifyKeyPressed('b');
    ofNotifyMousePressed(640, 360, 0);
    EXPECT_EQ(shapes(), 3);
    EXPECT_EQ(joints(), 1);
    ofNotifyMouseReleased(640, 360, 0);
    // Still the two from before: shapes made inside the walls add no notice.
    EXPECT_EQ(log.count("testApp:: - no room for "), 2) << log.output();

    ofNotifyKeyPressed('t');
    for (int i = 0; i < 500 && (ofGetWidth() != 1280 || ofGetHeight() != 720); ++i) harness.frame();
}

} // namespace
