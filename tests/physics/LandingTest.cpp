// What a new body would land in: the bodies its outline overlaps and how hard they are pressed.
#include "PhysicsTestSupport.h"

namespace {

class Landing : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.setGravity(0, -20);
        physics.createBounds(0, 0, 1280, 720);
    }
};

TEST_F(Landing, FreeSpaceHoldsNothing) {
    for (const ofxPhysicsLanding& l :
         {physics.landingForCircle(640, 360, 20), physics.landingForBox(640, 360, 20, 8)}) {
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.load, 0);
    }
}

TEST_F(Landing, ABodyMadeSinceTheLastStepIsFreeAndAWallIsNoBody) {
    ofxPhysicsCircle resting;
    resting.setPhysics(3, 0, 0.1f);
    resting.setup(physics.getWorld(), 640, 10, 10); // against the top wall, not stepped yet
    const ofxPhysicsLanding l = physics.landingForCircle(640, 10, 10);
    EXPECT_EQ(l.bodies, 1);
    EXPECT_EQ(l.load, 0);
}

// A body resting on the wall carries its own weight; one at the bottom of a stack of ten carries
// the nine below it as well (gravity pulls up, towards the top wall).
TEST_F(Landing, ALoadIsTheWeightsABodyHoldsUp) {
    std::vector<std::unique_ptr<ofxPhysicsRect>> stack;
    for (int i = 0; i < 10; ++i) {
        stack.push_back(std::make_unique<ofxPhysicsRect>());
        stack.back()->setPhysics(3, 0, 0.5f);
        stack.back()->setup(physics.getWorld(), 640, 10 + 20.5f * i, 40, 20);
    }
    step(240);
    const ofVec2f top = stack.back()->getPosition(), bottom = stack.front()->getPosition();
    const ofxPhysicsLanding end = physics.landingForCircle(top.x, top.y, 4);
    const ofxPhysicsLanding wall = physics.landingForCircle(bottom.x, bottom.y, 4);
    EXPECT_EQ(end.bodies, 1);
    EXPECT_NEAR(end.load, 1, 0.1);
    EXPECT_EQ(wall.bodies, 1);
    EXPECT_NEAR(wall.load, 10 + 9, 1); // its own weight and the nine boxes' below, from both sides
    // Across two boxes the loads add up.
    const ofxPhysicsLanding both = physics.landingForBox(top.x, (top.y + stack[8]->getPosition().y) / 2, 8, 12);
    EXPECT_EQ(both.bodies, 2);
    EXPECT_NEAR(both.load, 1 + 3, 0.3);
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

TEST_F(Landing, WithoutGravityNothingIsPressed) {
    physics.setGravity(0, 0);
    ofxPhysicsCircle a, b;
    a.setPhysics(3, 0, 0.1f);
    b.setPhysics(3, 0, 0.1f);
    a.setup(physics.getWorld(), 640, 360, 20);
    b.setup(physics.getWorld(), 660, 360, 20);
    step(1);
    EXPECT_EQ(physics.landingForCircle(650, 360, 5).load, 0);
}

// Nothing to measure is no room question at all: no world, or an outline Box2D could not take.
TEST(LandingWithoutAnswer, NoWorldOrNoOutlineLandsInNothing) {
    LogCapture quiet{OF_LOG_WARNING};
    ofxPhysicsWorld none;
    EXPECT_EQ(none.landingForCircle(640, 360, 20).bodies, 0);
    ofxPhysicsWorld physics;
    physics.init();
    for (const ofxPhysicsLanding& l :
         {physics.landingForCircle(kNaN, 0, 20), physics.landingForCircle(0, 0, -1), physics.landingForBox(0, 0, 0, 5),
          physics.landingForBox(0, kInf, 5, 5), physics.landingForBox(0, 0, 5, kNaN)}) {
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.load, 0);
    }
}

} // namespace
