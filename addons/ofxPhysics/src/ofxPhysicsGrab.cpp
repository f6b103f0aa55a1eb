#include "ofxPhysicsGrab.h"

#include "QueryCallback.h"

namespace {
// Half the side of the square the grab looks for a body in around the mouse, metres.
constexpr float kGrabQueryHalfSide = 0.001f;
// The grab pulls with at most this many newtons per kilogram held: it can move anything, heavy
// or light, at up to 1000 m/s².
constexpr float kGrabForcePerKilogram = 1000;
// The grab's spring, Box2D 2.3's mouse-joint defaults.
constexpr float kGrabFrequencyHz = 5;
constexpr float kGrabDampingRatio = 0.7f;

} // namespace

b2MouseJoint* ofxPhysicsGrab::hold(b2World& world, b2Body& anchor, const b2Vec2& p) {
    b2AABB box;
    const b2Vec2 d(kGrabQueryHalfSide, kGrabQueryHalfSide);
    box.lowerBound = p - d;
    box.upperBound = p + d;
    QueryCallback callback(p);
    world.QueryAABB(&callback, box);
    if (!callback.fixture) return nullptr;

    b2Body* body = callback.fixture->GetBody();
    b2MouseJointDef jointDef;
    jointDef.bodyA = &anchor;
    jointDef.bodyB = body;
    jointDef.target = p;
    jointDef.maxForce = kGrabForcePerKilogram * body->GetMass();
    b2LinearStiffness(jointDef.stiffness, jointDef.damping, kGrabFrequencyHz, kGrabDampingRatio, jointDef.bodyA,
                      jointDef.bodyB);
    auto* joint = static_cast<b2MouseJoint*>(world.CreateJoint(&jointDef));
    body->SetAwake(true);
    return joint;
}
