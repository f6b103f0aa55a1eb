#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "AppDriver.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofxPhysicsScale.h"
#include "repulsionApp.h"

namespace {
// The repulsion example in the real frame loop, driven through its keys and the mouse.
class Repulsion : public ::testing::Test {
  protected:
    Repulsion() { ofSetVerticalSync(false); } // the app's setup asks for it; tests want no waiting
    AppDriver<repulsionApp> driver;
    repulsionApp& app = *driver.app;

    static float distance(ofVec2f a, ofVec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }
    static b2Vec2 velocity(const ofxPhysicsShape& shape) { return shape.body->GetLinearVelocity(); }
};

TEST_F(Repulsion, FloatersHangWhereTheyStartWhileBallsFallWithoutTurning) {
    driver.frames(120);

    for (int i = 0; i < repulsionApp::kFloaters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(app.floaters[i]->getPosition().x, repulsionApp::floaterStart(i).x, 1e-3);
        EXPECT_NEAR(app.floaters[i]->getPosition().y, repulsionApp::floaterStart(i).y, 1e-3);
    }
    // Two seconds bring every ball down onto a peg, the table or the floor, where they slide
    // rather than roll.
    for (int i = 0; i < repulsionApp::kBalls; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(app.balls[i]->getPosition().y, repulsionApp::ballStart(i).y + 80);
        EXPECT_EQ(app.balls[i]->getRotation(), 0);
    }
}

// Between the two rows of floaters, in the middle, so that the outer columns are out of reach.
TEST_F(Repulsion, HoldingTheMousePushesTheBodiesNearItAwayUntilReleased) {
    const ofVec2f mouse{640, 175};
    std::vector<int> near, far;
    for (int i = 0; i < repulsionApp::kFloaters; ++i) {
        const float d = distance(repulsionApp::floaterStart(i), mouse);
        if (d < repulsionApp::kPushRadius) near.push_back(i);
        if (d > 2 * repulsionApp::kPushRadius) far.push_back(i);
    }
    ASSERT_GE(near.size(), 4u);
    ASSERT_FALSE(far.empty());

    // Only a held button pushes: moving over the bodies does nothing.
    ofNotifyMouseMoved(mouse.x, mouse.y);
    driver.frames(10);
    for (int i : near) EXPECT_NEAR(distance(app.floaters[i]->getPosition(), repulsionApp::floaterStart(i)), 0, 1e-3);

    ofNotifyMousePressed(mouse.x, mouse.y, 0);
    driver.frames(30);
    for (int i : near) {
        SCOPED_TRACE(i);
        const ofVec2f start = repulsionApp::floaterStart(i);
        const ofVec2f now = app.floaters[i]->getPosition();
        EXPECT_GT(distance(now, mouse), distance(start, mouse) + 20);
        // Moved along the line away from the cursor.
        const ofVec2f away = start - mouse, moved = now - start;
        EXPECT_GT(away.x * moved.x + away.y * moved.y, 0.9f * distance(start, mouse) * distance(now, start));
    }
    for (int i : far) EXPECT_NEAR(distance(app.floaters[i]->getPosition(), repulsionApp::floaterStart(i)), 0, 1e-3);

    // Released, a floater coasts and loses the same share of its speed every frame.
    ofNotifyMouseReleased(mouse.x, mouse.y, 0);
    const ofxPhysicsRect& pushed = *app.floaters[near[0]];
    float speed = velocity(pushed).Length();
    ASSERT_GT(speed, 1);
    for (int frame = 0; frame < 3; ++frame) {
        driver.frame();
        EXPECT_NEAR(velocity(pushed).Length(), speed * repulsionApp::kFloaterDamping, 1e-3 * speed);
        speed = velocity(pushed).Length();
    }
}

TEST_F(Repulsion, SpaceGivesEveryMovingBodyTheSameKickUpwardsAndObstaclesNone) {
    driver.frames(60); // balls in flight, on pegs, and asleep on the floor
    std::vector<b2Vec2> before;
    for (auto& ball : app.balls) before.push_back(velocity(*ball));
    for (auto& floater : app.floaters) before.push_back(velocity(*floater));

    ofNotifyKeyPressed(' ');
    size_t k = 0;
    for (auto& ball : app.balls) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(velocity(*ball).x, before[k].x, 1e-4);
        EXPECT_NEAR(velocity(*ball).y, before[k].y - repulsionApp::kKick, 1e-4);
        ++k;
    }
    for (auto& floater : app.floaters) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(velocity(*floater).x, before[k].x, 1e-4);
        EXPECT_NEAR(velocity(*floater).y, before[k].y - repulsionApp::kKick, 1e-4);
        ++k;
    }

    driver.frame();
    for (int i = 0; i < repulsionApp::kFloaters; ++i) {
        EXPECT_LT(app.floaters[i]->getPosition().y, repulsionApp::floaterStart(i).y);
    }
    for (auto& peg : app.pegs) EXPECT_EQ(velocity(*peg), b2Vec2(0, 0));
    EXPECT_EQ(velocity(*app.table), b2Vec2(0, 0));
}

TEST_F(Repulsion, RPutsEveryMovingBodyBackWhereItStartedWhileObstaclesNeverMoved) {
    std::vector<ofVec2f> obstacles;
    for (auto& peg : app.pegs) obstacles.push_back(peg->getPosition());
    obstacles.push_back(app.table->getPosition());

    // Everything stirred up: kicked, the floaters pushed into each other, and the mouse dragged
    // on to a peg and the table with the balls around them.
    driver.frames(60);
    ofNotifyKeyPressed(' ');
    driver.frames(10);
    ofNotifyMousePressed(640, 175, 0);
    driver.frames(20);
    ofNotifyMouseDragged(420, 450, 0);
    driver.frames(20);
    ofNotifyMouseDragged(600, 560, 0);
    driver.frames(20);
    ofNotifyMouseReleased(600, 560, 0);
    driver.frame();

    size_t k = 0;
    for (auto& peg : app.pegs) EXPECT_EQ(peg->getPosition(), obstacles[k++]);
    EXPECT_EQ(app.table->getPosition(), obstacles[k]);

    bool moved = false, spinning = false;
    for (int i = 0; i < repulsionApp::kFloaters; ++i) {
        moved = moved || distance(app.floaters[i]->getPosition(), repulsionApp::floaterStart(i)) > 5;
        spinning = spinning || app.floaters[i]->body->GetAngularVelocity() != 0;
    }
    ASSERT_TRUE(moved && spinning) << "nothing to reset";

    ofNotifyKeyPressed('r');
    for (int i = 0; i < repulsionApp::kBalls; ++i) {
        SCOPED_TRACE(i);
        const ofxPhysicsCircle& ball = *app.balls[i];
        EXPECT_NEAR(ball.body->GetPosition().x * kPixelsPerMetre, repulsionApp::ballStart(i).x, 1e-3);
        EXPECT_NEAR(ball.body->GetPosition().y * kPixelsPerMetre, repulsionApp::ballStart(i).y, 1e-3);
        EXPECT_EQ(velocity(ball), b2Vec2(repulsionApp::ballVelocity(i).x, repulsionApp::ballVelocity(i).y));
    }
    for (int i = 0; i < repulsionApp::kFloaters; ++i) {
        SCOPED_TRACE(i);
        const ofxPhysicsRect& floater = *app.floaters[i];
        EXPECT_NEAR(floater.body->GetPosition().x * kPixelsPerMetre, repulsionApp::floaterStart(i).x, 1e-3);
        EXPECT_NEAR(floater.body->GetPosition().y * kPixelsPerMetre, repulsionApp::floaterStart(i).y, 1e-3);
        EXPECT_EQ(floater.body->GetAngle(), 0);
        EXPECT_EQ(velocity(floater), b2Vec2(0, 0));
        EXPECT_EQ(floater.body->GetAngularVelocity(), 0);
    }
}

TEST_F(Repulsion, DrawsEachKindInItsColourWhereItIs) {
    const ofFramePixels pixels = driver.frameAndRead();
    struct Sample {
        const char* what;
        ofVec2f at;
        ofColor colour;
    } samples[] = {
        {"a floater", repulsionApp::floaterStart(0), {0x3F, 0xA9, 0xF5}},
        {"a peg", app.pegs[0]->getPosition(), {0x80, 0x80, 0x80}},
        {"the table", app.table->getPosition(), {0x80, 0x80, 0x80}},
        {"a ball, under its mark", app.balls[0]->getPosition() + ofVec2f(0, 5), {0xF5, 0xA6, 0x23}},
        {"empty space", {640, 380}, {0, 0, 0}},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(pixels.at(int(s.at.x), int(s.at.y)), s.colour);
    }
}
} // namespace
