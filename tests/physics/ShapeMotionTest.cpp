/*
 * Pushes, turns, stops and moves shapes through their own calls and reads the result from the
 * Box2D body behind them. Points and distances go in as pixels, at 30 to the metre, while
 * velocities, impulses and forces are in Box2D's units. Body settings such as gravity and fixed
 * rotation are made before setup, which builds the body from them, and for gravity after it as
 * well. A typical check makes a call, steps the world and compares with a value worked out by
 * hand.
 */
#include <functional>
#include <string>

#include "PhysicsTestSupport.h"

namespace {

// The shape interface's motion calls, through a dynamic ball of radius 1 m at (300, 300) pixels,
// no gravity, 60 fps.
class ShapeMotion : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The density has to be set before setup, because the body takes its material when it is
        // made; without it the ball would be static and no push would move it. Its mass is then π:
        // density 1 times the area of a disc of radius 1 m.
        ball.setPhysics(1, 0, 0);
        ball.setup(physics.getWorld(), 300, 300, 30);
        mass = ball.body->GetMass();
    }
    ofxPhysicsCircle ball;
    float mass = 0;
};

// ---- Position and velocity -----------------------------------------------------------------

TEST_F(ShapeMotion, SetPositionMovesTheBodyStraightAndStopsItButKeepsTheSpin) {
    // Gives the ball an angle to lose: 1.5 rad/s over 5 steps of 1/60 s is 0.125 rad. The
    // assertion makes sure that the zero found later was put there by setPosition.
    ball.setVelocity(3, -2);
    ball.body->SetAngularVelocity(1.5f);
    step(5);
    ASSERT_NE(ball.body->GetAngle(), 0);

    ball.setPosition(300, 150);
    EXPECT_FLOAT_EQ(ball.body->GetPosition().x, 10);
    EXPECT_FLOAT_EQ(ball.body->GetPosition().y, 5);
    EXPECT_EQ(ball.body->GetAngle(), 0);
    EXPECT_EQ(ball.body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_FLOAT_EQ(ball.body->GetAngularVelocity(), 1.5f);
    EXPECT_TRUE(ball.body->IsAwake());
    EXPECT_FLOAT_EQ(ball.getPosition().x, 300);
    EXPECT_FLOAT_EQ(ball.getPosition().y, 150);
}

TEST_F(ShapeMotion, SetPositionWakesASleepingBody) {
    ball.body->SetAwake(false);
    ball.setPosition(ofVec2f(90, 60));
    EXPECT_EQ(ball.body->GetPosition(), b2Vec2(3, 2));
    EXPECT_FALSE(ball.isSleeping());
}

TEST(ShapeWithoutBody, SetPositionSaysTheBodyIsMissing) {
    LogCapture log;
    ofxPhysicsRect box;
    box.setPosition(10, 10);
    EXPECT_EQ(log.count("[notice ] ofxPhysicsShape:: - Body is NULL -\n"), 1);
}

TEST_F(ShapeMotion, SetDampingScalesTheVelocityOnce) {
    // The factors apply at once to the current velocity, so calls multiply: (4, -2) times 0.5 is
    // (2, -1), then 3 on x and 0 on y give (6, 0).
    ball.setVelocity(4, -2);
    ball.setDamping(0.5f);
    EXPECT_EQ(ball.body->GetLinearVelocity(), b2Vec2(2, -1));
    step(1);
    EXPECT_EQ(ball.body->GetLinearVelocity(), b2Vec2(2, -1)); // no lasting drag

    ball.setDamping(3, 0);
    EXPECT_EQ(ball.body->GetLinearVelocity(), b2Vec2(6, 0));
}

// Velocities are in metres a second: 1 m/s is 30 pixels a second on screen.
TEST_F(ShapeMotion, VelocityIsInMetresPerSecond) {
    ball.setVelocity(1, 0);
    step(60);
    EXPECT_NEAR(ball.getPosition().x, 330, 0.01f);
    EXPECT_NEAR(ball.getPosition().y, 300, 0.01f);

    ball.setVelocity(ofVec2f(0, -2));
    step(30);
    EXPECT_NEAR(ball.getPosition().y, 270, 0.01f);
}

TEST_F(ShapeMotion, RotationIsInDegreesAndNotWrapped) {
    ball.body->SetAngularVelocity(2 * b2_pi);
    step(120); // two seconds: two full turns
    EXPECT_NEAR(ball.getRotation(), 720, 0.5f);
}

// ---- Body definition switches --------------------------------------------------------------

// Switches on a shape that decide how its body may move, set before or after its setup.
using ShapeMotionSwitches = PhysicsTest;

struct Motion {
    float fall; // px downwards after a second
    float turn; // degrees after a second
    float spin; // rad/s after a second
};

// A shape set up at y 300 under gravity (0, 10) after `before`, pushed sideways on its top edge.
template <class Shape>
Motion motionAfter(ofxPhysicsWorld& physics, const std::function<void(ofxPhysicsShape&)>& before) {
    // The shape lives only for this call and its destructor removes the body, so runs that share a
    // world do not collide.
    Shape shape;
    shape.setPhysics(1, 0, 0);
    before(shape);
    if constexpr (std::is_same_v<Shape, ofxPhysicsCircle>) {
        shape.setup(physics.getWorld(), 400, 300, 30);
    } else {
        shape.setup(physics.getWorld(), 400, 300, 60, 60);
    }
    // The point is 1 m above the centre of either shape, as y grows downwards and both are 60 px
    // high, so the impulse turns them too. The circle, with inertia π/2, reaches about 0.64 rad/s
    // and the box, with inertia 8/3, 0.375 rad/s: some 36 and 21 degrees in a second.
    shape.addImpulseForce({400, 270}, {1, 0});
    for (int i = 0; i < 60; ++i) physics.update();
    return {shape.getPosition().y - 300, shape.getRotation(), shape.body->GetAngularVelocity()};
}

// The body settings made before setup reach the body of a box as they reach a circle's: both are
// made from the shape's bodyDef. Without them both fall and turn alike.
TEST_F(ShapeMotionSwitches, BodySettingsMadeBeforeSetupReachBoxesAndCircles) {
    physics.setGravity(0, 10);
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box ? "box" : "circle");
        auto motion = [&](const std::function<void(ofxPhysicsShape&)>& before) {
            return box ? motionAfter<ofxPhysicsRect>(physics, before) : motionAfter<ofxPhysicsCircle>(physics, before);
        };
        const Motion free = motion([](ofxPhysicsShape&) {});
        // Box2D updates the velocity before the position, so 60 steps fall 10/60² · (60·61/2) =
        // 5.08 m, about 152.5 px, which the tolerance covers.
        EXPECT_NEAR(free.fall, 150, 5); // g t² / 2: 5 m, at 30 px a metre
        EXPECT_GT(std::abs(free.turn), 10);

        const Motion floating = motion([](ofxPhysicsShape& s) { s.enableGravity(false); });
        EXPECT_EQ(floating.fall, 0);

        const Motion fixed = motion([](ofxPhysicsShape& s) { s.setFixedRotation(true); });
        EXPECT_EQ(fixed.turn, 0);
        EXPECT_EQ(fixed.spin, 0);
        EXPECT_NEAR(fixed.fall, free.fall, 1);

        const Motion damped = motion([](ofxPhysicsShape& s) { s.setRotationFriction(5); });
        EXPECT_LT(std::abs(damped.spin), std::abs(free.spin) / 10);
    }
}

TEST_F(ShapeMotionSwitches, GravityCanBeSwitchedOffPerShape) {
    physics.setGravity(0, 10);
    ofxPhysicsCircle floating, falling, madeFloating;
    for (ofxPhysicsCircle* c : {&floating, &falling, &madeFloating}) c->setPhysics(1, 0, 0);
    floating.setup(physics.getWorld(), 100, 100, 20);
    falling.setup(physics.getWorld(), 200, 100, 20);
    madeFloating.enableGravity(false);
    madeFloating.setup(physics.getWorld(), 300, 100, 20);

    // With the body already made, the switch has to reach two places: the live body, for the steps
    // to come, and bodyDef, from which a later setup makes the next body.
    floating.enableGravity(false);
    EXPECT_EQ(floating.body->GetGravityScale(), 0);
    EXPECT_EQ(floating.bodyDef.gravityScale, 0);
    EXPECT_EQ(madeFloating.body->GetGravityScale(), 0);

    step(30);
    EXPECT_EQ(floating.body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(madeFloating.body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_NEAR(falling.body->GetLinearVelocity().y, 5, 1e-4f);

    floating.enableGravity(true);
    EXPECT_EQ(floating.body->GetGravityScale(), 1);
    EXPECT_EQ(floating.bodyDef.gravityScale, 1);
}

// ---- Forces --------------------------------------------------------------------------------

TEST_F(ShapeMotion, ImpulseChangesTheVelocityByImpulseOverMass) {
    ball.addImpulseForce({300, 300}, {2, -1});
    EXPECT_FLOAT_EQ(ball.body->GetLinearVelocity().x, 2 / mass);
    EXPECT_FLOAT_EQ(ball.body->GetLinearVelocity().y, -1 / mass);
    EXPECT_EQ(ball.body->GetAngularVelocity(), 0); // through the centre: no turn
}

TEST_F(ShapeMotion, ForceIsScaledAndActsForOneStep) {
    // The scale makes the force (4, -2). One step of 1/60 s adds force / mass / 60, about 0.021
    // m/s on x; the second step adds nothing, because Box2D clears forces after stepping.
    ball.addForce({1, -0.5f}, 4);
    step(1);
    EXPECT_FLOAT_EQ(ball.body->GetLinearVelocity().x, 4 / mass / 60);
    EXPECT_FLOAT_EQ(ball.body->GetLinearVelocity().y, -2 / mass / 60);
    const b2Vec2 v = ball.body->GetLinearVelocity();
    step(1);
    EXPECT_EQ(ball.body->GetLinearVelocity(), v);
}

struct RepulsionCase {
    const char* name;
    float px, py, radius; // pixels
    float dirX, dirY;     // expected direction of the push, or 0, 0 for none
};

TEST_F(ShapeMotion, RepulsionPushesAwayFromThePointOnlyWithinTheRadius) {
    // The ball stands at (300, 300), so the first two points are 30 px away and the diagonal one
    // about 42 px, all within 60, while a radius of 29 just misses 30. From the very centre there
    // is no direction to push in, so no push is expected.
    const RepulsionCase cases[] = {
        {"from the left", 270, 300, 60, 1, 0},
        {"from below", 300, 330, 60, 0, -1},
        {"from the diagonal", 330, 330, 60, -0.70710678f, -0.70710678f},
        {"just out of reach", 270, 300, 29, 0, 0},
        {"far away", 0, 0, 60, 0, 0},
        {"at the centre", 300, 300, 60, 0, 0},
    };
    const float amount = 3;
    for (const RepulsionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This puts the ball back and clears the velocity left by the last case, but keeps the
        // spin, which needs its own reset.
        ball.setPosition(300, 300);
        ball.body->SetAngularVelocity(0);
        ball.addRepulsionForce({c.px, c.py}, c.radius, amount);
        step(1);
        const b2Vec2 v = ball.body->GetLinearVelocity();
        // The same change of speed is expected at 30 px and at 42 px: the push does not fade with
        // distance inside the radius.
        const float dv = amount / mass / 60;
        EXPECT_NEAR(v.x, c.dirX * dv, 1e-6f);
        EXPECT_NEAR(v.y, c.dirY * dv, 1e-6f);
        EXPECT_EQ(ball.body->GetAngularVelocity(), 0);
    }
}

// ---- Values that are not finite ------------------------------------------------------------

struct NonFiniteCase {
    const char* name;
    std::function<void(ofxPhysicsShape&)> call;
};

TEST_F(ShapeMotion, NonFiniteValuesAreRefusedAndChangeNothing) {
    const NonFiniteCase cases[] = {
        {"setPosition x", [](ofxPhysicsShape& s) { s.setPosition(kNaN, 100); }},
        {"setPosition y", [](ofxPhysicsShape& s) { s.setPosition(100, kInf); }},
        {"setVelocity", [](ofxPhysicsShape& s) { s.setVelocity(kNaN, 0); }},
        {"setVelocity inf", [](ofxPhysicsShape& s) { s.setVelocity(ofVec2f(0, -kInf)); }},
        {"setDamping", [](ofxPhysicsShape& s) { s.setDamping(kNaN); }},
        {"addForce",
         [](ofxPhysicsShape& s) {
             s.addForce({kInf, 0}, 1);
         }},
        {"addForce scale",
         [](ofxPhysicsShape& s) {
             s.addForce({1, 0}, kNaN);
         }},
        {"addForce zero times inf",
         [](ofxPhysicsShape& s) {
             // Zero times infinity is NaN, so even a zero force has to be refused under an
             // infinite scale.
             s.addForce({0, 0}, kInf);
         }},
        {"addImpulseForce point",
         [](ofxPhysicsShape& s) {
             s.addImpulseForce({kNaN, 0}, {1, 0});
         }},
        {"addImpulseForce impulse",
         [](ofxPhysicsShape& s) {
             s.addImpulseForce({300, 300}, {0, kInf});
         }},
        {"addRepulsionForce",
         [](ofxPhysicsShape& s) {
             // By this case the ball has drifted for ten steps to about (305, 302.5), still within
             // 60 px of the point, so a refusal cannot be mistaken for being out of reach.
             s.addRepulsionForce({280, 300}, 60, kNaN);
         }},
    };
    // The ball moves and turns from the start, so a refused call that stopped or reset it would
    // show.
    ball.setVelocity(1, 0.5f);
    ball.body->SetAngularVelocity(0.25f);
    for (const NonFiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const b2Vec2 position = ball.body->GetPosition();
        const float angle = ball.body->GetAngle();

        c.call(ball);

        EXPECT_EQ(log.count("[notice ] ofxPhysicsShape:: - "), 1) << log.output();
        EXPECT_NE(log.output().find("not finite"), std::string::npos) << log.output();
        EXPECT_EQ(ball.body->GetPosition(), position);
        EXPECT_EQ(ball.body->GetAngle(), angle);
        EXPECT_EQ(ball.body->GetLinearVelocity(), b2Vec2(1, 0.5f));
        EXPECT_EQ(ball.body->GetAngularVelocity(), 0.25f);
        // No force was left behind for the next step either.
        step(1);
        // A NaN force still pending would make the velocity NaN in that step, and NaN compares
        // unequal to everything, so this would fail.
        EXPECT_EQ(ball.body->GetLinearVelocity(), b2Vec2(1, 0.5f));
        EXPECT_EQ(ball.body->GetAngularVelocity(), 0.25f);
    }
}

} // namespace
