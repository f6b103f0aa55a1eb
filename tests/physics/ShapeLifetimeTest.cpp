#include <algorithm>
#include <string>

#include "PhysicsTestSupport.h"

namespace {

// Shapes made, destroyed and set up again in a world without walls or gravity.
using ShapeLifetime = PhysicsTest;

// A dynamic ball of radius 1 m at (300, 300) pixels.
void setUpBall(ofxPhysicsCircle& ball, b2World* world) {
    ball.setPhysics(1, 0, 0);
    ball.setup(world, 300, 300, 30);
}

TEST_F(ShapeLifetime, DestroyRemovesTheBodyAndTheShapeCanBeSetUpAgain) {
    ofxPhysicsCircle ball;
    setUpBall(ball, physics.getWorld());
    ASSERT_EQ(physics.getBodyCount(), 1);
    ball.destroy();
    EXPECT_EQ(physics.getBodyCount(), 0);
    EXPECT_FALSE(ball.isBody());
    EXPECT_EQ(ball.getWorld(), nullptr);
    EXPECT_EQ(log.output() + log.errors(), "");

    ball.destroy();
    EXPECT_EQ(log.output(), "[notice ] ofxPhysicsShape:: - must have a valid world -\n");

    ball.setup(physics.getWorld(), 100, 100, 30);
    EXPECT_TRUE(ball.isBody());
    EXPECT_EQ(physics.getBodyCount(), 1);
}

// A second setup makes the new body in place of the first, which would otherwise stay in the
// world out of the shape's reach.
TEST_F(ShapeLifetime, SetupAgainReplacesTheBody) {
    ofxPhysicsCircle ball;
    setUpBall(ball, physics.getWorld());
    ball.setup(physics.getWorld(), 100, 100, 30);
    EXPECT_EQ(ball.body->GetPosition(), metres(100, 100));
    EXPECT_EQ(physics.getBodyCount(), 1);
    EXPECT_EQ(physics.getWorld()->GetBodyList(), ball.body);
    EXPECT_EQ(log.output() + log.errors(), "");
    ball.destroy();
    EXPECT_EQ(physics.getBodyCount(), 0);
}

// A world of the caller's own is out of the wrapper's reach; told before it goes, its shapes
// are left without bodies as they are when the wrapper's world goes.
TEST(ShapeLifetimeInARawWorld, ForgetBodiesInLeavesTheShapesWithoutBodies) {
    LogCapture log;
    ofxPhysicsCircle ball;
    ofxPhysicsRect box;
    ofxPhysicsCircle elsewhere;
    ofxPhysicsWorld other;
    other.init();
    elsewhere.setup(other.getWorld(), 100, 100, 10);
    {
        b2World world(b2Vec2(0, 10));
        ball.setup(&world, 100, 100, 10);
        box.setup(&world, 200, 100, 10, 10);
        ofxPhysicsShape::forgetBodiesIn(world);
    }
    EXPECT_FALSE(ball.isBody());
    EXPECT_FALSE(box.isBody());
    EXPECT_TRUE(elsewhere.isBody()); // a shape in another world keeps its body
}

// The destructor's format ends in its own newline; the log must not add a blank line after it.
TEST(ShapeLog, DestructionLogsOneLine) {
    LogCapture log;
    { ofxPhysicsCircle ball; }
    const std::string out = log.output();
    EXPECT_EQ(out.rfind("[verbose] ~ofxPhysicsShape(", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(ShapeLifetime, DestructorRemovesTheBody) {
    {
        ofxPhysicsRect box;
        box.setup(physics.getWorld(), 100, 100, 20, 20);
        ofxPhysicsCircle ball;
        ball.setup(physics.getWorld(), 200, 100, 20);
        EXPECT_EQ(physics.getBodyCount(), 2);
    }
    EXPECT_EQ(physics.getBodyCount(), 0);
}

TEST_F(ShapeLifetime, ShapeNeverSetUpHasNoBodyAndTouchesNoWorld) {
    {
        ofxPhysicsCircle ball;
        EXPECT_FALSE(ball.isBody());
        EXPECT_EQ(ball.getWorld(), nullptr);
        EXPECT_EQ(ball.getPosition(), ofVec2f(0, 0));
        EXPECT_EQ(ball.getRotation(), 0);
        EXPECT_EQ(log.errors(), "");
        EXPECT_FALSE(ball.isSleeping());
        EXPECT_EQ(log.errors(), "[ error ] ofxPhysicsShape:: - body is not defined -\n");

        // Everything that needs a body does nothing without one.
        ball.setVelocity(1, 1);
        ball.setDamping(0.5f);
        ball.addForce({1, 1}, 1);
        ball.addImpulseForce({0, 0}, {1, 1});
        ball.addRepulsionForce({0, 0}, 100, 1);
        ball.enableGravity(false);
        ball.setFilterData(b2Filter());
        EXPECT_FALSE(ball.isBody());
        EXPECT_EQ(log.output(), "");
    }
    EXPECT_EQ(log.output(), ""); // the destructor did not try to destroy anything
    EXPECT_EQ(physics.getBodyCount(), 0);
}

} // namespace
