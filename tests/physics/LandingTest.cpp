// What a new body would land in: the bodies its outline overlaps, and how full the room is.
#include "PhysicsTestSupport.h"

namespace {

constexpr float kRoomArea = 1280 * 720; // px²

class Landing : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.setGravity(0, -20);
        physics.createBounds(0, 0, 1280, 720);
    }
};

TEST_F(Landing, InFreeSpaceOnlyTheNewOutlineFillsTheRoom) {
    const ofxPhysicsLanding circle = physics.landingForCircle(640, 360, 30);
    const ofxPhysicsLanding box = physics.landingForBox(640, 360, 40, 20);
    for (const ofxPhysicsLanding& l : {circle, box}) {
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.reach, 0);
    }
    EXPECT_NEAR(circle.filled, b2_pi * 30 * 30 / kRoomArea, 1e-6);
    EXPECT_NEAR(box.filled, 40 * 20 / kRoomArea, 1e-6);
}

TEST_F(Landing, AGrazeOfAPixelIsNoOverlap) {
    ofxPhysicsCircle ball;
    ball.setPhysics(3, 0, 0.1f);
    ball.setup(physics.getWorld(), 640, 360, 20);
    EXPECT_EQ(physics.landingForCircle(640 + 20 + 10 - 0.5f, 360, 10).bodies, 0); // half a pixel in
    EXPECT_EQ(physics.landingForCircle(640 + 20 + 10 - 2, 360, 10).bodies, 1);    // two pixels in
    EXPECT_EQ(physics.landingForBox(640, 360 - 20 - 4 + 0.5f, 8, 8).bodies, 0);
    EXPECT_EQ(physics.landingForBox(640, 360 - 20 - 4 + 2, 8, 8).bodies, 1);
}

// A column of boxes hanging from the top wall halfway down: a point in it lands in the box there,
// in a pile that reaches half across the room, which the boxes fill by their share.
TEST_F(Landing, InAPileTheOutlineMeetsItsBodiesAndThePileItsReach) {
    std::vector<std::unique_ptr<ofxPhysicsRect>> column;
    for (int i = 0; i < 18; ++i) {
        column.push_back(std::make_unique<ofxPhysicsRect>());
        column.back()->setPhysics(3, 0, 0.5f);
        column.back()->setup(physics.getWorld(), 640, 10 + 20.0f * i, 200, 20);
    }
    step(120);
    const ofxPhysicsLanding l = physics.landingForCircle(640, 190, 4);
    EXPECT_EQ(l.bodies, 1);
    EXPECT_NEAR(l.reach, 0.5, 6 / 720.0); // the free side within a few pixels
    EXPECT_NEAR(l.filled, (18 * 200 * 20 + b2_pi * 4 * 4) / kRoomArea, 1e-4);
}

TEST_F(Landing, WithoutWallsNoRoomIsFull) {
    ofxPhysicsWorld open;
    open.init();
    open.setGravity(0, -20);
    ofxPhysicsCircle ball;
    ball.setPhysics(3, 0, 0.1f);
    ball.setup(open.getWorld(), 640, 360, 20);
    const ofxPhysicsLanding l = open.landingForCircle(640, 360, 10);
    EXPECT_EQ(l.bodies, 1);
    EXPECT_EQ(l.filled, 0);
    EXPECT_EQ(l.reach, 0);
}

// Nothing to measure is no room question at all: no world, or an outline Box2D could not take.
TEST(LandingWithoutAnswer, NoWorldOrNoOutlineLandsInNothing) {
    LogCapture quiet{OF_LOG_WARNING};
    ofxPhysicsWorld none;
    EXPECT_EQ(none.landingForCircle(640, 360, 20).bodies, 0);
    ofxPhysicsWorld physics;
    physics.init();
    physics.createBounds(0, 0, 1280, 720);
    for (const ofxPhysicsLanding& l :
         {physics.landingForCircle(kNaN, 0, 20), physics.landingForCircle(0, 0, -1), physics.landingForBox(0, 0, 0, 5),
          physics.landingForBox(0, kInf, 5, 5), physics.landingForBox(0, 0, 5, kNaN)}) {
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.filled, 0);
        EXPECT_EQ(l.reach, 0);
    }
}

} // namespace
