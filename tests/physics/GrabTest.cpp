/*
 * Checks how a mouse press takes hold of a physics body, a drag pulls it and a release lets it go.
 * Most tests call the world's press, drag and release functions directly with pixel positions,
 * then read back the joint, the anchor body and the counts the world keeps. A press makes a mouse
 * joint between a static anchor and the body under the point; a drag only moves the joint's
 * target, so the body follows in later steps. The last tests send the same three actions through
 * the global mouse events instead.
 */
#include <functional>

#include "PhysicsTestSupport.h"
#include "QueryCallback.h"
#include "ofEvents.h"

namespace {

// A dynamic ball of radius 1 m centred at (640, 360) pixels, in a world without gravity.
class Grab : public PhysicsTest {
  protected:
    // The density of 2 makes the ball dynamic; set up with density 0 it would be static and no
    // press could take it.
    void SetUp() override {
        PhysicsTest::SetUp();
        ball.setPhysics(2, 0, 0);
        ball.setup(physics.getWorld(), 640, 360, 30);
    }
    ofxPhysicsCircle ball;
};

TEST_F(Grab, PressOnADynamicBodyHoldsItWithAMouseJoint) {
    ball.body->SetAwake(false); // a sleeping body must wake, or it hangs until the first drag
    physics.grabShapeDown(640, 360, 0);

    EXPECT_EQ(physics.getBodyCount(), 2); // the ball and the anchor
    ASSERT_EQ(physics.getJointCount(), 1);
    ASSERT_NE(physics.grabJoint, nullptr);
    ASSERT_NE(physics.grabAnchor, nullptr);
    EXPECT_EQ(physics.grabAnchor->GetType(), b2_staticBody);
    EXPECT_EQ(physics.grabJoint->GetBodyA(), physics.grabAnchor);
    EXPECT_EQ(physics.grabJoint->GetBodyB(), ball.body);
    // The target starts at the pressed point, so the press alone does not tug the ball.
    EXPECT_EQ(physics.grabJoint->GetTarget(), metres(640, 360));
    // The limit grows with the mass, so heavy and light bodies can be pulled equally hard for
    // their weight. Here the mass is 2 * pi * 1², about 6.28 kg, which gives about 6283 N.
    EXPECT_FLOAT_EQ(physics.grabJoint->GetMaxForce(), 1000 * ball.body->GetMass());
    // Without stiffness the joint would have no pull towards its target.
    EXPECT_GT(physics.grabJoint->GetStiffness(), 0);
    EXPECT_GT(physics.grabJoint->GetDamping(), 0);
    EXPECT_FALSE(ball.isSleeping());
}

TEST_F(Grab, PressWhileHoldingAddsNothing) {
    physics.grabShapeDown(640, 360, 0);
    b2MouseJoint* held = physics.grabJoint;
    // Still over the ball, 10 px from its centre, so it is the grab already held that keeps a
    // second joint from being made. The next press, over empty space, must not drop the grab
    // either.
    physics.grabShapeDown(650, 360, 0);
    physics.grabShapeDown(100, 100, 0);
    EXPECT_EQ(physics.getBodyCount(), 2);
    EXPECT_EQ(physics.getJointCount(), 1);
    EXPECT_EQ(physics.grabJoint, held);
    EXPECT_EQ(held->GetTarget(), metres(640, 360));
}

TEST_F(Grab, DraggingPullsTheBodyAndReleasingLetsItGoOn) {
    physics.grabShapeDown(640, 360, 0);
    physics.grabShapeDragged(760, 300, 0);
    // The target moves at once, before any step; the ball itself has not moved yet.
    EXPECT_EQ(physics.grabJoint->GetTarget(), metres(760, 300));

    step(10);
    const ofVec2f pulled = ball.getPosition();
    // The target lies 120 px right and 60 px up. The small margins ask only for the right
    // direction, not for the exact course of the spring.
    EXPECT_GT(pulled.x, 640 + 5);
    EXPECT_LT(pulled.y, 360 - 2);

    physics.grabShapeUp(760, 300, 0);
    EXPECT_EQ(physics.grabJoint, nullptr);
    EXPECT_EQ(physics.getJointCount(), 0);
    EXPECT_EQ(physics.getBodyCount(), 2); // the anchor stays for the next grab

    // Nothing holds or slows it now: it carries on the way it was pulled.
    const b2Vec2 v = ball.body->GetLinearVelocity();
    EXPECT_GT(v.x, 0);
    step(1);
    EXPECT_GT(ball.getPosition().x, pulled.x);
    // Exact equality can be asked for because the world has no gravity and the ball touches
    // nothing.
    EXPECT_EQ(ball.body->GetLinearVelocity(), v);
}

// A NaN target would spread through the solver into every body touching the held one.
TEST_F(Grab, DragIsIgnoredWhenNotFiniteOrWhileGrabbingIsOff) {
    physics.grabShapeDown(640, 360, 0);
    physics.grabShapeDragged(kNaN, 300, 0);
    physics.grabShapeDragged(700, kInf, 0);
    EXPECT_EQ(physics.grabJoint->GetTarget(), metres(640, 360));

    // Turning grabbing off in the middle of a grab freezes it: the joint stays, and neither a drag
    // nor a release reaches it.
    physics.grabbingEnabled = false;
    physics.grabShapeDragged(700, 300, 0);
    EXPECT_EQ(physics.grabJoint->GetTarget(), metres(640, 360));
    physics.grabShapeUp(700, 300, 0);
    EXPECT_EQ(physics.getJointCount(), 1); // released only once grabbing is back on
    physics.grabbingEnabled = true;
    physics.grabShapeUp(700, 300, 0);
    EXPECT_EQ(physics.getJointCount(), 0);
}

TEST_F(Grab, LaterGrabsReuseTheAnchor) {
    physics.grabShapeDown(640, 360, 0);
    b2Body* anchor = physics.grabAnchor;
    physics.grabShapeUp(640, 360, 0);
    physics.grabShapeDown(640, 360, 0);
    EXPECT_EQ(physics.grabAnchor, anchor);
    // Still two bodies, so no second anchor was made beside the first.
    EXPECT_EQ(physics.getBodyCount(), 2);
    EXPECT_EQ(physics.getJointCount(), 1);
}

// Box2D destroys the joint with the body; the world must forget it, or the next drag or release
// would use freed memory (the sanitizer build catches that).
TEST_F(Grab, DestroyingTheHeldShapeDropsTheGrab) {
    physics.grabShapeDown(640, 360, 0);
    ball.destroy();
    EXPECT_EQ(physics.grabJoint, nullptr);
    EXPECT_EQ(physics.getJointCount(), 0);

    // With no joint left, a drag and a release must do nothing, and log nothing.
    physics.grabShapeDragged(700, 360, 0);
    physics.grabShapeUp(700, 360, 0);
    step(1);
    EXPECT_EQ(log.output() + log.errors(), "");
    EXPECT_EQ(physics.getBodyCount(), 1); // the anchor

    // And grabbing works again.
    ball.setup(physics.getWorld(), 640, 360, 30);
    physics.grabShapeDown(640, 360, 0);
    EXPECT_EQ(physics.getJointCount(), 1);
}

TEST_F(Grab, PressOverAStaticBodyStillFindsTheDynamicOne) {
    ofxPhysicsRect floor; // static, under the ball
    // The floor covers the pressed point too, so the search may meet it first and has to go on
    // past it.
    floor.setup(physics.getWorld(), 640, 360, 400, 200);
    physics.grabShapeDown(640, 360, 0);
    ASSERT_NE(physics.grabJoint, nullptr);
    EXPECT_EQ(physics.grabJoint->GetBodyB(), ball.body);
    physics.grabShapeUp(640, 360, 0);
}

struct MissCase {
    const char* name;
    // Changes the fresh world or ball of its case just before the press.
    std::function<void(ofxPhysicsWorld&, ofxPhysicsCircle&)> prepare;
    float x, y; // pixels
};

TEST_F(Grab, PressesThatGrabNothing) {
    // Inside the ball's bounding box, on its diagonal, but 1.13 m from its centre.
    const b2Vec2 outsideRim = metres(640 + 24, 360 + 24);
    // The point is 24 / 30 = 0.8 m off on each axis, within the box's half side of 1 m. A search
    // by bounding box therefore finds the ball, and only the exact test against the circle can
    // turn the point down.
    const b2AABB box = ball.body->GetFixtureList()->GetAABB(0);
    ASSERT_TRUE(box.lowerBound.x < outsideRim.x && outsideRim.x < box.upperBound.x);
    ASSERT_TRUE(box.lowerBound.y < outsideRim.y && outsideRim.y < box.upperBound.y);
    ASSERT_FALSE(ball.body->GetFixtureList()->TestPoint(outsideRim));

    const MissCase cases[] = {
        {"outside the rim", [](ofxPhysicsWorld&, ofxPhysicsCircle&) {}, 664, 384},
        {"empty space", [](ofxPhysicsWorld&, ofxPhysicsCircle&) {}, 100, 100},
        {"static body",
         [](ofxPhysicsWorld& w, ofxPhysicsCircle& c) {
             // The ball is made anew with density 0, which gives a static body in the same place.
             c.destroy();
             c.setPhysics(0, 0, 0);
             c.setup(w.getWorld(), 640, 360, 30);
         },
         640, 360},
        {"kinematic body", [](ofxPhysicsWorld&, ofxPhysicsCircle& c) { c.body->SetType(b2_kinematicBody); }, 640, 360},
        {"grabbing disabled", [](ofxPhysicsWorld& w, ofxPhysicsCircle&) { w.grabbingEnabled = false; }, 640, 360},
        {"not finite", [](ofxPhysicsWorld&, ofxPhysicsCircle&) {}, kNaN, 360},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own world, so a switched-off grab or a changed body type cannot leak
        // into the next. The world is declared before the ball and so outlives it.
        ofxPhysicsWorld world;
        world.init();
        world.setGravity(0, 0);
        ofxPhysicsCircle target;
        target.setPhysics(2, 0, 0);
        target.setup(world.getWorld(), 640, 360, 30);
        c.prepare(world, target);

        world.grabShapeDown(c.x, c.y, 0);
        EXPECT_EQ(world.grabJoint, nullptr);
        EXPECT_EQ(world.getJointCount(), 0);
        // After a press that missed there is no joint, and the rest of the gesture must neither
        // crash nor make one.
        world.grabShapeDragged(700, 400, 0);
        world.grabShapeUp(700, 400, 0);
        EXPECT_EQ(world.getJointCount(), 0);
    }
}

// ---- The query callback on its own ---------------------------------------------------------

TEST_F(Grab, QueryCallbackAcceptsOnlyADynamicFixtureContainingThePoint) {
    ofxPhysicsCircle wall; // static, at the same place as the ball
    wall.setup(physics.getWorld(), 640, 360, 30);
    b2Fixture* dynamicFixture = ball.body->GetFixtureList();
    b2Fixture* staticFixture = wall.body->GetFixtureList();

    // Calling the callback by hand fixes the order, static fixture first, which a query of the
    // world would not promise.
    QueryCallback atCentre(metres(640, 360));
    EXPECT_TRUE(atCentre.ReportFixture(staticFixture)); // go on looking
    EXPECT_EQ(atCentre.fixture, nullptr);
    EXPECT_FALSE(atCentre.ReportFixture(dynamicFixture)); // found: stop
    EXPECT_EQ(atCentre.fixture, dynamicFixture);

    QueryCallback outside(metres(664, 384));
    EXPECT_TRUE(outside.ReportFixture(dynamicFixture));
    EXPECT_EQ(outside.fixture, nullptr);
}

// ---- Through the mouse events --------------------------------------------------------------

struct ListenerCounts {
    size_t pressed, dragged, released;
    bool operator==(const ListenerCounts& o) const {
        return pressed == o.pressed && dragged == o.dragged && released == o.released;
    }
};

// The events are shared by the whole process and may have other listeners, so tests compare with
// counts taken beforehand, not with fixed numbers.
ListenerCounts listenerCounts() {
    return {ofEvents().mousePressed.size(), ofEvents().mouseDragged.size(), ofEvents().mouseReleased.size()};
}

TEST_F(Grab, RegisteredGrabbingFollowsTheMouseEventsOnce) {
    const ListenerCounts before = listenerCounts();
    physics.registerGrabbing();
    // Registering again must add no second listener, or every mouse event would be handled twice.
    physics.registerGrabbing();
    const ListenerCounts after = listenerCounts();
    EXPECT_EQ(after.pressed, before.pressed + 1);
    EXPECT_EQ(after.dragged, before.dragged + 1);
    EXPECT_EQ(after.released, before.released + 1);

    ofNotifyMousePressed(640, 360, 0);
    EXPECT_EQ(physics.getJointCount(), 1);
    EXPECT_EQ(physics.getBodyCount(), 2);
    ofNotifyMouseDragged(700, 330, 0);
    EXPECT_EQ(physics.grabJoint->GetTarget(), metres(700, 330));
    ofNotifyMouseReleased(700, 330, 0);
    EXPECT_EQ(physics.getJointCount(), 0);
}

// A wrapper that is gone must not be called by later events.
TEST(GrabListeners, DestroyedWorldLeavesTheMouseEventsAsTheyWere) {
    LogCapture log{OF_LOG_WARNING};
    const ListenerCounts before = listenerCounts();
    {
        // The world lives in an inner scope, since the fixture's would outlast the test body and
        // its destruction could not be checked.
        ofxPhysicsWorld physics;
        physics.init();
        physics.registerGrabbing();
        ofxPhysicsCircle ball;
        ball.setPhysics(1, 0, 0);
        ball.setup(physics.getWorld(), 640, 360, 30);
        ofNotifyMousePressed(640, 360, 0);
        // The grab is still held when the scope ends, so the ball and then the world are destroyed
        // in the middle of it.
        ASSERT_EQ(physics.getJointCount(), 1);
    }
    EXPECT_EQ(listenerCounts(), before);
    // A listener left behind would be called here on a world that no longer exists.
    ofNotifyMousePressed(640, 360, 0);
    ofNotifyMouseDragged(650, 360, 0);
    ofNotifyMouseReleased(650, 360, 0);
}

} // namespace
