/*
 * Drives the physics wrapper through its public calls and members, with values outside and then at
 * the ends of the accepted ranges. The first test is a table: a row makes one call in a new scene,
 * one update follows, the captured log is matched against the row's notice, and after 120 more
 * updates the row checks what is left. The other tests take the accepted side, where nothing may
 * be logged and the values must stay as given. What ties them together is the same scene of four
 * touching shapes between walls, and a scan of the world's bodies for numbers that are not finite.
 */
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "ofUtils.h"
#include "ofxPhysicsChecks.h"

namespace {

// Calls a careless or hostile caller could make, each of which once crashed, aborted inside
// Box2D, hung or left a body NaN: the world ending under its shapes, and values Box2D cannot hold.

// The sandbox's world: walls along a 1280 x 720 window, gravity towards the top, 60 steps a second,
// and in it a ball and a box, each touching an ordinary bystander so that contacts carry
// whatever a call leaves behind. The shapes are declared after the world, so they outlive it
// unless a row ends it first.
struct Scene {
    Scene() {
        physics->init();
        // Gravity has a negative y and y grows downwards, so a loose body moves towards y = 0, the
        // top wall.
        physics->setGravity(0, -20);
        // The walls are one body of their own, so a full scene counts five bodies: four shapes and
        // this one.
        physics->createBounds(0, 0, 1280, 720);
        physics->setFPS(60);
        // The casts give the braced list one element type; pointers to two different classes would
        // not let the loop deduce it. The material is set before setup, with a density above 0,
        // since a body of density 0 is static and would not move.
        for (ofxPhysicsShape* s : {static_cast<ofxPhysicsShape*>(&ball), static_cast<ofxPhysicsShape*>(&box),
                                   static_cast<ofxPhysicsShape*>(&nearBall), static_cast<ofxPhysicsShape*>(&nearBox)}) {
            s->setPhysics(3, 0.53f, 0.1f);
        }
        ball.setup(world(), 300, 300, 10);
        // The centres are 5 px and 17 px apart along the axes, about 17.7 px in all, just under
        // the radii's sum of 18, so the two balls touch from the first step.
        nearBall.setup(world(), 305, 283, 8);
        box.setup(world(), 600, 300, 12, 12);
        // Half heights of 6 and 5 px reach 11 px, and the centres are 10 px apart in y and 6 px in
        // x, so the boxes overlap by a pixel from the start.
        nearBox.setup(world(), 606, 290, 10, 10);
    }
    // Null once a row has ended the wrapper. The checks that take a world must therefore accept
    // null, as unfinite does.
    b2World* world() { return physics ? physics->getWorld() : nullptr; }

    // Held by pointer so that a row can end it early with reset(). Left alone, members are
    // destroyed in reverse order: the shapes first, then this world.
    std::unique_ptr<ofxPhysicsWorld> physics = std::make_unique<ofxPhysicsWorld>();
    ofxPhysicsCircle ball, nearBall;
    ofxPhysicsRect box, nearBox;
};

// What a shape without a body answers, as documented for that state.
void expectBodiless(ofxPhysicsShape& shape, LogCapture& log) {
    EXPECT_FALSE(shape.isBody());
    EXPECT_EQ(shape.getWorld(), nullptr);
    EXPECT_EQ(shape.getPosition(), ofVec2f(0, 0));
    EXPECT_EQ(shape.getRotation(), 0);
    // The batch is taken before the draw, so that anything the shape drew would show up in it.
    const ofDrawList& batch = freshBatch();
    shape.draw();
    EXPECT_TRUE(batch.empty());
    // The log is emptied so that the comparison below sees destroy's line alone. A check on what a
    // row logged earlier has to come before a call to this function.
    log.clear();
    shape.destroy();
    EXPECT_EQ(log.output(), "[notice ] ofxPhysicsShape:: - must have a valid world -\n");
}

// Every number of every body in the world is finite.
std::string unfinite(b2World* world) {
    // Stays empty when nothing is wrong, and also for a null world. With several bad bodies it
    // names the last one found, by its position in metres.
    std::string wrong;
    for (const b2Body* b = world ? world->GetBodyList() : nullptr; b; b = b->GetNext()) {
        const b2Vec2 p = b->GetPosition(), c = b->GetWorldCenter(), v = b->GetLinearVelocity();
        for (float f :
             {p.x, p.y, c.x, c.y, v.x, v.y, b->GetAngle(), b->GetAngularVelocity(), b->GetMass(), b->GetInertia()}) {
            if (!std::isfinite(f)) wrong = "a body at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") m";
        }
    }
    return wrong;
}

// One row of the table. The call runs first, then one update, the notice check and 120 updates,
// and only then after, which thus sees the scene about two seconds later at 60 steps a second.
struct Misuse {
    const char* name;
    std::function<void(Scene&)> call;
    // An empty string means that the call and the update after it must log nothing at all.
    std::string notice; // the one line the call logs, up to where the values it prints begin
    std::function<void(Scene&, LogCapture&)> after;
};

// The state a refused call leaves: the shapes as they were, and the world stepping on.
void unchanged(Scene& s, LogCapture&) {
    // Four shapes and the wall body. A shape that a row makes locally takes its body with it at
    // the end of the call, so rows whose setup succeeds come back to five as well.
    EXPECT_EQ(s.physics->getBodyCount(), 5);
    EXPECT_TRUE(s.ball.isBody() && s.box.isBody());
}

// For values that setup must refuse, since it expects no body afterwards. The arguments go
// density, bounce, friction, in the order of setPhysics.
void setupCircle(Scene& s, float x, float y, float r, float density, float bounce, float friction) {
    ofxPhysicsCircle c;
    c.setPhysics(density, bounce, friction);
    c.setup(s.world(), x, y, r);
    EXPECT_FALSE(c.isBody());
}

void setupBox(Scene& s, float w, float h, float density) {
    ofxPhysicsRect b;
    b.setPhysics(density, 0, 0);
    b.setup(s.world(), 400, 300, w, h);
    EXPECT_FALSE(b.isBody());
    // A refused box must not leave a mesh behind either, or it could be drawn without a body.
    EXPECT_TRUE(b.mesh.getVertices().empty());
}

const std::string kCircleSetup = "[notice ] ofxPhysicsCircle :: setup : - ";
const std::string kBoxSetup = "[notice ] ofxPhysicsRect :: setup : - ";
const std::string kShape = "[notice ] ofxPhysicsShape:: - ";
// The wrapper's warnings start like this. Its notices, such as those of init and the grab calls,
// have another level in front and are written out in full in their rows.
const std::string kWorld = "[warning] ofxPhysicsWorld:: - ";

// The public fps written straight with a rate setFPS refuses: the step goes on at the last good one.
Misuse fpsMember(const char* name, float fps) {
    return {name,
            [fps](Scene& s) {
                // The ball starts from rest, so any later movement upwards comes from the steps
                // and not from a velocity it had before.
                s.ball.setVelocity(0, 0);
                // A plain member takes any value without a check; the refusal can come only from
                // the update that follows the call.
                s.physics->fps = fps;
            },
            kWorld + "update: fps ",
            [](Scene& s, LogCapture& log) {
                // The update puts the last good rate back into the member, so later steps start
                // from a valid value again.
                EXPECT_EQ(s.physics->fps, 60);
                EXPECT_LT(s.ball.getPosition().y, 300); // gravity, towards the top, still acts
                EXPECT_NE(log.output().find(", stepping at 60 -"), std::string::npos) << log.output();
            }};
}

// A circle or a box with a number written into its bodyDef before setup: it is not made, and
// says which number.
enum class Kind { circle, box };
// Builds the row for one bad number. The notice passed in starts at the field's name; the class's
// prefix and "bodyDef." are put in front here. As write is a plain function pointer, the lambdas
// given to it cannot capture anything.
Misuse bodyDefWritten(const char* name, Kind kind, void (*write)(b2BodyDef&), const std::string& notice) {
    return {name,
            [kind, write](Scene& s) {
                ofxPhysicsCircle c;
                ofxPhysicsRect b;
                // One arm is cast to the base because the two sibling classes have no common type
                // for the conditional to settle on. The shared steps go through this reference,
                // while setup is called on the object itself, as its arguments differ between the
                // classes.
                ofxPhysicsShape& shape = kind == Kind::circle ? static_cast<ofxPhysicsShape&>(c) : b;
                shape.setPhysics(3, 0, 0);
                write(shape.bodyDef);
                if (kind == Kind::circle) c.setup(s.world(), 400, 300, 10);
                if (kind == Kind::box) b.setup(s.world(), 400, 300, 10, 10);
                EXPECT_FALSE(shape.isBody());
            },
            (kind == Kind::circle ? kCircleSetup : kBoxSetup) + "bodyDef." + notice, unchanged};
}

// A row gets a scene of its own, so no state passes between rows. Limits are in the caller's
// pixels at 30 px to the metre: a 10 x 10 px box covers 0.111 square metres and at density 1e-30
// weighs 1.11e-31 kg, too light to be made though both its sides and its density are in range.
TEST(Misuse, EveryCallIsRefusedOrMadeSafeWithOneLineAndNoBodyIsEverNaN) {
    const Misuse cases[] = {
        // ---- The world ends under its shapes ----
        {"init again: the shapes lose their bodies", [](Scene& s) { s.physics->init(); },
         "[notice ] ofxPhysicsWorld:: - world created -",
         [](Scene& s, LogCapture& log) {
             // The walls go with the old world too, so the count is 0 and not 1.
             EXPECT_EQ(s.physics->getBodyCount(), 0);
             expectBodiless(s.ball, log);
             expectBodiless(s.box, log);
             s.ball.setup(s.world(), 300, 300, 10); // and can be set up in the new world
             EXPECT_EQ(s.ball.getWorld(), s.world());
         }},
        {"init again while a body is held: joint and anchor forgotten",
         [](Scene& s) {
             // The press is at the ball's centre, so the grab is sure to find a body and make a
             // joint; the assertion below stops the row if it did not.
             s.physics->grabShapeDown(300, 300, 0);
             ASSERT_NE(s.physics->grabJoint, nullptr);
             s.physics->init();
         },
         "[notice ] ofxPhysicsWorld:: - world created -",
         [](Scene& s, LogCapture& log) {
             EXPECT_EQ(s.physics->grabJoint, nullptr);
             EXPECT_EQ(s.physics->grabAnchor, nullptr);
             // Dragging and releasing with the joint gone must do nothing and stay quiet, as when
             // a mouse button is still down while the world is made anew.
             s.physics->grabShapeDragged(700, 300, 0);
             s.physics->grabShapeUp(700, 300, 0);
             // Has to stand before expectBodiless, which empties the log.
             EXPECT_EQ(log.count("[warning]"), 0);
             expectBodiless(s.ball, log);
             s.ball.setup(s.world(), 300, 300, 10);
             s.physics->grabShapeDown(300, 300, 0); // grabbing starts over with a new anchor
             EXPECT_EQ(s.physics->getJointCount(), 1);
             // The new world holds just the ball set up above and the anchor the grab made; the
             // other shapes have no body and there are no walls.
             EXPECT_EQ(s.physics->getBodyCount(), 2);
         }},
        {"the wrapper destroyed before its shapes", [](Scene& s) { s.physics.reset(); }, "",
         [](Scene& s, LogCapture& log) {
             expectBodiless(s.ball, log);
             expectBodiless(s.nearBox, log);
         }},
        {"setup again replaces the body", [](Scene& s) { s.ball.setup(s.world(), 900, 400, 20); }, "",
         [](Scene& s, LogCapture&) {
             // Still five: the old body is removed when the new one is made. Were it left behind,
             // the count would be six.
             EXPECT_EQ(s.physics->getBodyCount(), 5);
             EXPECT_EQ(s.ball.radius, 20);
             s.box.setup(s.world(), 200, 500, 30, 8);
             EXPECT_EQ(s.physics->getBodyCount(), 5);
             EXPECT_EQ(s.box.getWidth(), 30);
             s.ball.destroy();
             s.box.destroy();
             // Five less the two destroyed. This also shows that after a second setup a shape
             // still owns exactly the one body it removes.
             EXPECT_EQ(s.physics->getBodyCount(), 3);
         }},
        {"setup again, refused, keeps the body", [](Scene& s) { s.ball.setup(s.world(), 900, 400, -1); },
         kCircleSetup + "radius must be above 0 up to 629146 px, got -1.000000 -", unchanged},

        // ---- Sizes Box2D aborts on or that make a body NaN ----
        {"box 0.01 x 0.01 px: an area Box2D aborts on", [](Scene& s) { setupBox(s, 0.01f, 0.01f, 1); },
         kBoxSetup + "width and height must be above 0 up to 1.25829e+06 px, with an area from 0.000108", unchanged},
        {"box 1e30 x 1e30 px", [](Scene& s) { setupBox(s, 1e30f, 1e30f, 1); },
         kBoxSetup + "width and height must be above 0 up to 1.25829e+06 px", unchanged},
        {"box 10 x 2e6 px", [](Scene& s) { setupBox(s, 10, 2e6f, 1); },
         kBoxSetup + "width and height must be above 0 up to 1.25829e+06 px", unchanged},
        {"box 0 x 10 px", [](Scene& s) { setupBox(s, 0, 10, 1); },
         kBoxSetup + "width and height must be above 0 up to 1.25829e+06 px", unchanged},
        {"circle radius 1e30 px", [](Scene& s) { setupCircle(s, 400, 300, 1e30f, 1, 0, 0); },
         kCircleSetup + "radius must be above 0 up to 629146 px, got ", unchanged},
        {"circle radius 0", [](Scene& s) { setupCircle(s, 400, 300, 0, 1, 0, 0); },
         kCircleSetup + "radius must be above 0 up to 629146 px, got 0.000000 -", unchanged},
        {"circle radius 1e-20 px: a mass of 3.5e-43 kg", [](Scene& s) { setupCircle(s, 400, 300, 1e-20f, 1, 0, 0); },
         kCircleSetup + "a body of density 1 this size weighs ", unchanged},
        {"circle at x 1e38 px", [](Scene& s) { setupCircle(s, 1e38f, 300, 10, 1, 0, 0); },
         kCircleSetup + "position must be finite and within 1.25829e+06 px, got ", unchanged},
        {"circle at y -2e6 px", [](Scene& s) { setupCircle(s, 400, -2e6f, 10, 1, 0, 0); },
         kCircleSetup + "position must be finite and within 1.25829e+06 px, got (400.000000, -2000000.000000) -",
         unchanged},

        // ---- Materials ----
        {"density NaN", [](Scene& s) { setupCircle(s, 400, 300, 10, kNaN, 0, 0); },
         kCircleSetup + "density must be 0 or above 0 up to 1e+09 kg/m^2, got nan -", unchanged},
        {"density 1e38", [](Scene& s) { setupCircle(s, 400, 300, 10, 1e38f, 0, 0); },
         kCircleSetup + "density must be 0 or above 0 up to 1e+09 kg/m^2, got 1e+38 -", unchanged},
        {"density 1e-30: a box of 1.1e-31 kg", [](Scene& s) { setupBox(s, 10, 10, 1e-30f); },
         kBoxSetup + "a body of density 1e-30 this size weighs 1.11111e-31 kg", unchanged},
        {"density 1e-45: a denormal", [](Scene& s) { setupBox(s, 10, 10, 1e-45f); },
         kBoxSetup + "a body of density 1.4013e-45 this size weighs ", unchanged},
        {"density negative", [](Scene& s) { setupCircle(s, 400, 300, 10, -1, 0, 0); },
         kCircleSetup + "density must be 0 or above 0 up to 1e+09 kg/m^2, got -1 -", unchanged},
        {"friction negative", [](Scene& s) { setupCircle(s, 400, 300, 10, 1, 0, -0.5f); },
         kCircleSetup + "friction must be from 0 to 1e+09, got -0.5 -", unchanged},
        {"friction NaN", [](Scene& s) { setupCircle(s, 400, 300, 10, 1, 0, kNaN); },
         kCircleSetup + "friction must be from 0 to 1e+09, got nan -", unchanged},
        {"bounce 1e30", [](Scene& s) { setupCircle(s, 400, 300, 10, 1, 1e30f, 0); },
         kCircleSetup + "bounce must be from -1e+09 to 1e+09, got 1e+30 -", unchanged},

        // ---- Body definition: Box2D aborts on a body made with a damping that is not finite or negative ----
        {"setRotationFriction NaN, then setup",
         [](Scene& s) {
             ofxPhysicsCircle c;
             c.setPhysics(3, 0, 0);
             // The setter refuses the value and leaves the damping at 0, so the setup that follows
             // succeeds and adds no second line to the log.
             c.setRotationFriction(kNaN);
             c.setup(s.world(), 400, 300, 10);
             EXPECT_TRUE(c.isBody());
             EXPECT_EQ(c.body->GetAngularDamping(), 0);
         },
         kShape + "setRotationFriction: refused nan, which is negative or not finite -", unchanged},
        {"setRotationFriction -1, then a box's setup",
         [](Scene& s) {
             ofxPhysicsRect b;
             b.setPhysics(3, 0, 0);
             b.setRotationFriction(-1);
             b.setup(s.world(), 400, 300, 10, 10);
             EXPECT_TRUE(b.isBody());
             EXPECT_EQ(b.body->GetAngularDamping(), 0);
         },
         kShape + "setRotationFriction: refused -1, which is negative or not finite -", unchanged},
        {"setRotationFriction inf", [](Scene& s) { s.ball.setRotationFriction(kInf); },
         kShape + "setRotationFriction: refused inf, which is negative or not finite -",
         [](Scene& s, LogCapture& log) {
             unchanged(s, log);
             // The refused value must not reach bodyDef either, or the next setup of this ball
             // would fail on it.
             EXPECT_EQ(s.ball.bodyDef.angularDamping, 0);
         }},
        // bodyDef is public: each number written there straight, as the setters would refuse it.
        bodyDefWritten(
            "bodyDef's linearDamping NaN", Kind::circle, [](b2BodyDef& d) { d.linearDamping = kNaN; },
            "linearDamping must be finite and from 0, got nan -"),
        bodyDefWritten(
            "bodyDef's angle NaN", Kind::circle, [](b2BodyDef& d) { d.angle = kNaN; },
            "angle must be within 1e+09, got nan -"),
        bodyDefWritten(
            "a box's bodyDef angle inf", Kind::box, [](b2BodyDef& d) { d.angle = kInf; },
            "angle must be within 1e+09, got inf -"),
        bodyDefWritten(
            "bodyDef's angle 1e30: inf degrees", Kind::circle, [](b2BodyDef& d) { d.angle = 1e30f; },
            "angle must be within 1e+09, got 1e+30 -"),
        bodyDefWritten(
            "bodyDef's linearVelocity inf", Kind::circle, [](b2BodyDef& d) { d.linearVelocity.Set(kInf, 0); },
            "linearVelocity.x must be within 1e+09, got inf -"),
        bodyDefWritten(
            "a box's bodyDef linearVelocity -3e38", Kind::box, [](b2BodyDef& d) { d.linearVelocity.Set(0, -3e38f); },
            "linearVelocity.y must be within 1e+09, got -3e+38 -"),
        bodyDefWritten(
            "bodyDef's angularVelocity -inf", Kind::circle, [](b2BodyDef& d) { d.angularVelocity = -kInf; },
            "angularVelocity must be within 1e+09, got -inf -"),
        bodyDefWritten(
            "a box's bodyDef angularVelocity NaN", Kind::box, [](b2BodyDef& d) { d.angularVelocity = kNaN; },
            "angularVelocity must be within 1e+09, got nan -"),
        bodyDefWritten(
            "bodyDef's gravityScale 1e10", Kind::circle, [](b2BodyDef& d) { d.gravityScale = 1e10f; },
            "gravityScale must be within 1e+09, got 1e+10 -"),

        // ---- Motion ----
        {"setVelocity 1e30", [](Scene& s) { s.ball.setVelocity(1e30f, 0); },
         kShape + "setVelocity: refused a value that is not finite or is beyond 1e+09 m/s -", unchanged},
        {"setDamping 1e30",
         [](Scene& s) {
             s.ball.setVelocity(1, 1);
             s.ball.setDamping(1e30f);
         },
         kShape + "setDamping: refused a value that is not finite or is beyond 1e+09 m/s -", unchanged},
        {"addForce 1e5 x 1e5",
         [](Scene& s) {
             // Either factor alone is within the limit of 1e9; their product, 1e10 N, is not. The
             // check has to be made on the force after scaling.
             s.ball.addForce({1e5f, 0}, 1e5f);
         },
         kShape + "addForce: refused a value that is not finite or is beyond 1e+09 N -", unchanged},
        {"addImpulseForce 1e30",
         [](Scene& s) {
             s.ball.addImpulseForce({300, 300}, {0, 1e30f});
         },
         kShape + "addImpulseForce: refused a value that is not finite or is beyond 1e+09 N s -", unchanged},
        {"addImpulseForce at 1e38 px",
         [](Scene& s) {
             // The impulse itself is ordinary here. The point it acts at is refused, which is why
             // the message gives its limit in px and not in N s.
             s.ball.addImpulseForce({1e38f, 300}, {0, 1});
         },
         kShape + "addImpulseForce: refused a value that is not finite or is beyond 1.25829e+06 px -", unchanged},
        {"addRepulsionForce 1e30",
         [](Scene& s) {
             // The ball's centre is 10 px from this point and the radius is 100, so the force
             // would reach it if it were not refused.
             s.ball.addRepulsionForce({310, 300}, 100, 1e30f);
         },
         kShape + "addRepulsionForce: refused a value that is not finite or is beyond 1e+09 N -", unchanged},
        {"setPosition 1e38", [](Scene& s) { s.ball.setPosition(1e38f, 0); },
         kShape + "setPosition: refused a value that is not finite or is beyond 1.25829e+06 px -", unchanged},
        {"grab of a 340 kg ball dragged to 3e38 px: refused, the body and later grabs stay sound",
         [](Scene& s) {
             s.ball.setPhysics(30, 0.5f, 0.5f);
             // A second setup replaces the ball's body with one six times as wide, of the density
             // set just above, before it is grabbed.
             s.ball.setup(s.world(), 300, 300, 60);
             s.physics->grabShapeDown(300, 300, 0);
             s.physics->grabShapeDragged(3e38f, -3e38f, 0);
         },
         "[notice ] ofxPhysicsWorld:: - grabShapeDragged: (3e+38, -3e+38) is not finite or is beyond 1.25829e+06 px, "
         "nothing changed -",
         [](Scene& s, LogCapture&) {
             ASSERT_NE(s.physics->grabJoint, nullptr);
             // The joint survives the refused drag and still pulls towards the point where the
             // ball was pressed, not towards some clamped position.
             EXPECT_EQ(s.physics->grabJoint->GetTarget(), metres(300, 300));
             s.physics->grabShapeUp(0, 0, 0);
             // The box has moved during the steps, so it is pressed where it is now. The earlier
             // grab had to be released first for this one to start over.
             s.physics->grabShapeDown(s.box.getPosition().x, s.box.getPosition().y, 0);
             s.physics->grabShapeDragged(700, 400, 0);
             for (int i = 0; i < 120; ++i) s.physics->update();
             EXPECT_NEAR(s.box.getPosition().x, 700, 2);
             EXPECT_NEAR(s.box.getPosition().y, 400, 2);
         }},
        {"grab pressed at -3e38 px", [](Scene& s) { s.physics->grabShapeDown(-3e38f, 300, 0); },
         "[notice ] ofxPhysicsWorld:: - grabShapeDown: (-3e+38, 300) is not finite",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->getJointCount(), 0); }},
        {"landing of a circle at 3.4e38 px, radius 3.4e38",
         [](Scene& s) {
             // The values are finite, near the largest float, but the square of the radius
             // overflows. The answer is the empty landing, without a line in the log.
             const ofxPhysicsLanding l = s.physics->landingForCircle(3.4e38f, 3.4e38f, 3.4e38f);
             EXPECT_EQ(l.bodies, 0);
             EXPECT_EQ(l.filled, 0);
             EXPECT_EQ(l.reach, 0);
         },
         "", unchanged},
        {"landing of a box 3.4e38 px wide, and one of 0.01 px",
         [](Scene& s) {
             // Both ends are tried: 3.4e38 is too long a side, and 0.01 x 0.01 px is 0.0001 square
             // px, below the least area of about 0.000108 at which setup makes a box.
             for (float side : {3.4e38f, 0.01f}) {
                 const ofxPhysicsLanding l = s.physics->landingForBox(300, 300, side, side);
                 EXPECT_EQ(l.bodies, 0);
                 EXPECT_EQ(l.filled, 0);
             }
         },
         "", unchanged},
        {"setGravity 1e38", [](Scene& s) { s.physics->setGravity(0, 1e38f); }, kWorld + "setGravity: (0.000000, ",
         [](Scene& s, LogCapture& log) {
             unchanged(s, log);
             EXPECT_EQ(s.world()->GetGravity(), b2Vec2(0, -20));
         }},

        // ---- Settings ----
        {"velocityIterations 1e8", [](Scene& s) { s.physics->velocityIterations = 100000000; },
         kWorld + "update: velocityIterations 100000000 is outside 1 to 10000, stepping with 10000 -",
         [](Scene& s, LogCapture& log) {
             unchanged(s, log);
             // The clamped count is written back to the member, so the next updates find it in
             // range. Counts below 1 come back as 1 in the same way.
             EXPECT_EQ(s.physics->velocityIterations, 10000);
         }},
        {"positionIterations INT_MAX", [](Scene& s) { s.physics->positionIterations = INT_MAX; },
         kWorld + "update: positionIterations 2147483647 is outside 1 to 10000, stepping with 10000 -",
         [](Scene& s, LogCapture& log) {
             unchanged(s, log);
             EXPECT_EQ(s.physics->positionIterations, 10000);
         }},
        {"velocityIterations 0", [](Scene& s) { s.physics->velocityIterations = 0; },
         kWorld + "update: velocityIterations 0 is outside 1 to 10000, stepping with 1 -",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->velocityIterations, 1); }},
        {"positionIterations -5", [](Scene& s) { s.physics->positionIterations = -5; },
         kWorld + "update: positionIterations -5 is outside 1 to 10000, stepping with 1 -",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->positionIterations, 1); }},
        {"setFPS 1e-30", [](Scene& s) { s.physics->setFPS(1e-30f); },
         kWorld + "setFPS: 1e-30 is not a rate from 0.01 to 1e+30, keeping 60 -",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->fps, 60); }},
        {"setFPS 0", [](Scene& s) { s.physics->setFPS(0); }, kWorld + "setFPS: 0 is not a rate from 0.01 to 1e+30",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->fps, 60); }},
        {"setFPS 3.4e38: a step of a denormal length", [](Scene& s) { s.physics->setFPS(b2_maxFloat); },
         kWorld + "setFPS: 3.40282e+38 is not a rate", [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->fps, 60); }},
        {"setFPS inf", [](Scene& s) { s.physics->setFPS(kInf); }, kWorld + "setFPS: inf is not a rate",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->fps, 60); }},
        {"setFPS NaN", [](Scene& s) { s.physics->setFPS(kNaN); }, kWorld + "setFPS: nan is not a rate",
         [](Scene& s, LogCapture&) { EXPECT_EQ(s.physics->fps, 60); }},
        fpsMember("fps member 0", 0),
        fpsMember("fps member -1", -1),
        fpsMember("fps member NaN", kNaN),
        fpsMember("fps member 1e-30", 1e-30f),
        {"createBounds 0 x 0", [](Scene& s) { s.physics->createBounds(0, 0, 0, 0); },
         kWorld +
             "createBounds: (0.000000, 0.000000, 0.000000, 0.000000) is not a rectangle with sides from 3.57628e-05 px "
             "and corners within 1.25829e+06 px, walls unchanged -",
         unchanged},
        {"createBounds out to 2e6 px", [](Scene& s) { s.physics->createBounds(0, 0, 2e6f, 720); },
         kWorld + "createBounds: (0.000000, 0.000000, 2000000.000000, 720.000000) is not a rectangle", unchanged},
    };

    for (const Misuse& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scene, so it is destroyed after it and still captures what the scene
        // logs on its way out.
        LogCapture log{OF_LOG_NOTICE};
        Scene scene;
        // Remembered to show later that a refused createBounds has kept the very same wall body
        // and not built an equal one.
        b2Body* const walls = scene.physics->groundBody;
        // Drops what building the scene logged, such as the line about the world being created.
        log.clear();

        c.call(scene);
        // Numbers written straight into public members are looked at only in an update, so without
        // this step their notices would be missing below. A row may have ended the world, hence
        // the test.
        if (scene.physics) scene.physics->update(); // where counts set out of range are seen

        const std::string out = log.output() + log.errors();
        if (c.notice.empty()) {
            EXPECT_EQ(out, "");
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix. The rest of the line, with values whose printing may vary, is left
            // open.
            EXPECT_EQ(out.rfind(c.notice, 0), 0u) << out;
            // The first newline is also the last character, so there is exactly one line. Empty
            // output would pass here, as both sides wrap to the same largest number, but it fails
            // the prefix check above.
            EXPECT_EQ(out.find('\n'), out.size() - 1) << out; // one line
        }
        // Two seconds at 60 steps a second, enough for a bad number in one body to spread through
        // contacts to its neighbour and be found.
        for (int i = 0; i < 120 && scene.physics; ++i) scene.physics->update();
        EXPECT_EQ(unfinite(scene.world()), "");
        // After a second init there need be no wall body, so the comparison is made only where one
        // exists.
        if (scene.physics && scene.physics->groundBody) {
            EXPECT_EQ(scene.physics->groundBody, walls);
        }
        c.after(scene, log);
        // Checked a second time because after may set up shapes, grab and step the world itself.
        EXPECT_EQ(unfinite(scene.world()), "");
    }
}

// ---- The other side: what the sandbox and its users do stays as it was ----------------------

struct Accepted {
    const char* name;
    // Sets up a shape in the scene; it goes through its own class, as shapes must.
    std::function<std::shared_ptr<ofxPhysicsShape>(Scene&)> make;
};

// The ends of each range are accepted, and a body made at them steps without turning NaN, next
// to ordinary bodies, against the walls, pushed and spun.
TEST(Misuse, OrdinaryValuesAndTheEndsOfEachRangeAreAcceptedAndStayFinite) {
    auto circle = [](float x, float y, float r, float density, float bounce = 0.53f, float friction = 0.1f) {
        // Captured by value, since the parameters are gone by the time the row runs.
        return [=](Scene& s) {
            auto c = std::make_shared<ofxPhysicsCircle>();
            c->setPhysics(density, bounce, friction);
            c->setup(s.world(), x, y, r);
            return std::shared_ptr<ofxPhysicsShape>(c);
        };
    };
    auto box = [](float x, float y, float w, float h, float density) {
        return [=](Scene& s) {
            auto b = std::make_shared<ofxPhysicsRect>();
            b->setPhysics(density, 0.53f, 0.1f);
            b->setup(s.world(), x, y, w, h);
            return std::shared_ptr<ofxPhysicsShape>(b);
        };
    };
    // Made from a bodyDef turned, moving and spinning as given.
    auto moving = [](bool isBox, float angle, b2Vec2 velocity, float spin) {
        return [=](Scene& s) {
            std::shared_ptr<ofxPhysicsShape> made;
            // Both shapes are created but only the wanted one is set up; the other goes at the
            // return without ever having had a body.
            auto c = std::make_shared<ofxPhysicsCircle>();
            auto b = std::make_shared<ofxPhysicsRect>();
            ofxPhysicsShape& shape = isBox ? static_cast<ofxPhysicsShape&>(*b) : *c;
            shape.setPhysics(3, 0.53f, 0.1f);
            shape.bodyDef.angle = angle;
            shape.bodyDef.linearVelocity = velocity;
            shape.bodyDef.angularVelocity = spin;
            if (isBox) {
                b->setup(s.world(), 640, 360, 12, 8);
                made = b;
            } else {
                c->setup(s.world(), 640, 360, 10);
                made = c;
            }
            // The angle is given in radians and read back in degrees without being wrapped to one
            // turn: 0.5 gives about 28.65, and -2 gives about -114.6.
            EXPECT_FLOAT_EQ(made->getRotation(), ofRadToDeg(angle));
            return made;
        };
    };
    // The sizes sit just inside the limits the first test checks from outside: 0.0105 x 0.0105 px
    // is 0.00011 square px, over the least area of 0.000108, and a radius of 629000 is under
    // 629146. The sliver shows that the area counts and not the shorter side: 0.001 x 1.2e6 px is
    // 1200 square px.
    const Accepted cases[] = {
        {"key circle 4 px, density 3", circle(640, 360, 4, 3)},
        {"circle turned, moving and spinning", moving(false, 0.5f, {3, -2}, 1)},
        {"box turned, moving and spinning", moving(true, -2, {-1, 4}, -6)},
        {"circle at the ends of bodyDef's ranges", moving(false, 1e9f, {1e9f, -1e9f}, -1e9f)},
        {"box at the ends of bodyDef's ranges", moving(true, -1e9f, {-1e9f, 1e9f}, 1e9f)},
        {"mouse circle 100 px, density 0.1", circle(640, 360, 100, 0.1f, 0.9f, 0.9f)},
        {"key box 4 x 20 px", box(640, 360, 4, 20, 3)},
        {"static circle, density 0", circle(640, 360, 10, 0)},
        {"circle outside the window", circle(1500, -200, 10, 3)},
        {"circle on a corner", circle(0, 0, 10, 3)},
        {"circle of 0.05 px", circle(640, 360, 0.05f, 3)},
        {"box of 0.1 px", box(640, 360, 0.1f, 0.1f, 3)},
        {"density 1e-10", circle(640, 360, 10, 1e-10f)},
        {"lightest circle: 10 px, 3.5e-20 kg", circle(640, 360, 10, 1e-19f)},
        {"circle of 0.05 px, density 1e-10", circle(640, 360, 0.05f, 1e-10f)},
        {"circle of 0.05 px, heaviest", circle(640, 360, 0.05f, 1e9f)},
        {"smallest box, lightest", box(640, 360, 0.0105f, 0.0105f, 1e-9f)},
        {"smallest box, heaviest", box(640, 360, 0.0105f, 0.0105f, 1e9f)},
        {"sliver box, heaviest", box(640, 360, 0.001f, 1.2e6f, 1e9f)},
        {"largest circle, heaviest", circle(640, 360, 629000, 1e9f)},
        {"largest box, lightest", box(640, 360, 1.25e6f, 1.25e6f, 1e-9f)},
        {"far circle", circle(1.25e6f, -1.25e6f, 10, 3)},
        {"highest friction and bounce", circle(640, 360, 10, 3, 1e9f, 1e9f)},
        {"negative bounce", circle(640, 360, 10, 3, -1, 0)},
    };
    for (const Accepted& c : cases) {
        // At the slowest rate a single step covers the most time, so the same velocity carries a
        // body furthest and the numbers grow largest.
        for (const float fps : {60.0f, ofxPhysicsChecks::minFps}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << fps << " fps");
            LogCapture log{OF_LOG_NOTICE};
            Scene scene;
            scene.physics->setFPS(fps);
            log.clear();
            const std::shared_ptr<ofxPhysicsShape> made = c.make(scene);
            EXPECT_EQ(log.output() + log.errors(), "");
            ASSERT_TRUE(made->isBody());

            made->setVelocity(1e9f, -1e9f);
            // The limit holds for each component by itself: this force is about 1.41e9 N long and
            // is still accepted, as is the velocity above.
            made->addForce({1e9f, 1e9f}, 1);
            // The point is a pixel off the centre on both axes, so the push also turns the body.
            made->addImpulseForce(made->getPosition() + ofVec2f(1, 1), {1e9f, 0});
            scene.ball.setVelocity(-1e9f, 0);
            for (int i = 0; i < 120; ++i) scene.physics->update();
            EXPECT_EQ(log.output() + log.errors(), "");
            EXPECT_EQ(unfinite(scene.world()), "");
        }
    }
}

// The settings at the ends of their ranges, and the sandbox's own; Box2D steps them all.
TEST(Misuse, SettingsAtTheEndsOfTheirRangesAreKept) {
    // The ends stand for steps of 100 seconds and of 1e-30 seconds. With the four counts below
    // this makes 24 scenes.
    for (const float fps : {0.01f, 0.5f, 0.99f, 60.0f, 20000.0f, 1e30f}) {
        for (const int iterations : {1, 40, 2000, 10000}) {
            SCOPED_TRACE(testing::Message() << fps << " fps, " << iterations << " iterations");
            LogCapture log{OF_LOG_NOTICE};
            Scene scene;
            log.clear();
            scene.physics->setFPS(fps);
            scene.physics->velocityIterations = iterations;
            scene.physics->positionIterations = iterations;
            // Holding the ball puts a joint into the world, so the iteration counts are also spent
            // on a joint and not only on contacts.
            scene.physics->grabShapeDown(300, 300, 0);
            for (int i = 0; i < 30; ++i) scene.physics->update();
            // A strip 0.01 px wide and a million px tall; its far corner at y = 999900 is still
            // within the limit of about 1.258e6.
            scene.physics->createBounds(-100, -100, 0.01f, 1e6f);
            EXPECT_EQ(log.output() + log.errors(), "");
            // Unlike values out of range, these must not be changed by the updates.
            EXPECT_EQ(scene.physics->fps, fps);
            EXPECT_EQ(scene.physics->velocityIterations, iterations);
            EXPECT_EQ(scene.physics->positionIterations, iterations);
            EXPECT_EQ(unfinite(scene.world()), "");
        }
    }
}

// A negative width or height measures from the other side: the same walls, each pushing inwards.
TEST(Misuse, BoundsOfANegativeWidthOrHeightAreTheSameWalls) {
    LogCapture log{OF_LOG_NOTICE};
    Scene scene;
    log.clear();
    // Measured back from the lower right corner, this reaches (0, 0), so it describes the room the
    // scene already had.
    scene.physics->createBounds(1280, 720, -1280, -720);
    EXPECT_EQ(log.output() + log.errors(), "");
    ofxPhysicsCircle onTheLine;
    onTheLine.setPhysics(3, 0.53f, 0.1f);
    // The centre lies exactly on the top wall's line, half in and half out, so the side the wall
    // pushes to decides where the ball ends up: inwards, one radius away, it rests at y = 10.
    onTheLine.setup(scene.world(), 640, 0, 10);
    for (int i = 0; i < 120; ++i) scene.physics->update();
    EXPECT_NEAR(onTheLine.getPosition().y, 10, 1); // resting against the top wall, inside
    // Box2D puts a new fixture at the head of the list, so the second entry is the wall made just
    // before the last one.
    const b2Fixture* top = scene.physics->groundBody->GetFixtureList()->GetNext();
    const auto* edge = static_cast<const b2EdgeShape*>(top->GetShape());
    // The order of the ends matters, as a one-sided edge in Box2D collides on the right of the way
    // from its first vertex to its second. From (1280, 0) to (0, 0) that is towards growing y,
    // into the room.
    EXPECT_EQ(edge->m_vertex1, metres(1280, 0));
    EXPECT_EQ(edge->m_vertex2, metres(0, 0));
}

} // namespace
