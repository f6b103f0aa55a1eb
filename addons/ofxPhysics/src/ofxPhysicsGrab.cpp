#include "ofxPhysicsWorld.h"

#include "QueryCallback.h"
#include "ofConstants.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace checks = ofxPhysicsChecks;

namespace {
// Half the side of the square the grab looks for a body in around the mouse, metres.
constexpr float kGrabQueryHalfSide = 0.001f;
// The grab pulls with at most this many newtons per kilogram held: it can move anything, heavy
// or light, at up to 1000 m/s².
constexpr float kGrabForcePerKilogram = 1000;
// The grab's spring, Box2D 2.3's mouse-joint defaults.
constexpr float kGrabFrequencyHz = 5;
constexpr float kGrabDampingRatio = 0.7f;

// A grab point as far as a body may be: a joint pulling towards one farther turns the body NaN.
void refuseGrabPoint(const char* operation, float x, float y) {
    ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - %s: (%g, %g) is not finite or is beyond %g px, nothing changed -",
          operation, double(x), double(y), double(checks::maxLength * kPixelsPerMetre));
}

} // namespace

static_assert(ofxPhysicsWorld::grabListenerOrder > OF_EVENT_ORDER_APP, "the grab must follow the app's handlers");

void ofxPhysicsWorld::registerGrabbing() {
    ofAddListener(ofEvents().mousePressed, this, &ofxPhysicsWorld::mousePressed, grabListenerOrder);
    ofAddListener(ofEvents().mouseDragged, this, &ofxPhysicsWorld::mouseDragged, grabListenerOrder);
    ofAddListener(ofEvents().mouseReleased, this, &ofxPhysicsWorld::mouseReleased, grabListenerOrder);
}

void ofxPhysicsWorld::grabShapeDown(float x, float y, int) {
    if (!hasWorld()) return;
    if (!grabbingEnabled) return;
    const b2Vec2 p(x / kPixelsPerMetre, y / kPixelsPerMetre);
    if (grabJoint) return; // one body at a time
    if (!checks::position(p.x, p.y)) return refuseGrabPoint("grabShapeDown", x, y);
    if (!isUnlocked("grabShapeDown")) return;
    if (!grabAnchor) {
        b2BodyDef anchorDef;
        grabAnchor = world->CreateBody(&anchorDef);
    }

    b2AABB box;
    const b2Vec2 d(kGrabQueryHalfSide, kGrabQueryHalfSide);
    box.lowerBound = p - d;
    box.upperBound = p + d;
    QueryCallback callback(p);
    world->QueryAABB(&callback, box);
    if (!callback.fixture) return;

    b2Body* body = callback.fixture->GetBody();
    b2MouseJointDef jointDef;
    jointDef.bodyA = grabAnchor;
    jointDef.bodyB = body;
    jointDef.target = p;
    jointDef.maxForce = kGrabForcePerKilogram * body->GetMass();
    b2LinearStiffness(jointDef.stiffness, jointDef.damping, kGrabFrequencyHz, kGrabDampingRatio, jointDef.bodyA,
                      jointDef.bodyB);
    grabJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&jointDef));
    body->SetAwake(true);
}

void ofxPhysicsWorld::grabShapeDragged(float x, float y, int) {
    const b2Vec2 p(x / kPixelsPerMetre, y / kPixelsPerMetre);
    if (!grabJoint || !grabbingEnabled) return;
    if (!checks::position(p.x, p.y)) return refuseGrabPoint("grabShapeDragged", x, y);
    grabJoint->SetTarget(p);
}

void ofxPhysicsWorld::grabShapeUp(float, float, int) {
    if (!grabJoint || !grabbingEnabled) return;
    if (!hasWorld() || !isUnlocked("grabShapeUp")) return; // keeps the joint, so a later release can end it
    world->DestroyJoint(grabJoint);
    grabJoint = nullptr;
}

void ofxPhysicsWorld::mousePressed(ofMouseEventArgs& args) { grabShapeDown(args.x, args.y, -1); }
void ofxPhysicsWorld::mouseDragged(ofMouseEventArgs& args) { grabShapeDragged(args.x, args.y, -1); }
void ofxPhysicsWorld::mouseReleased(ofMouseEventArgs& args) { grabShapeUp(args.x, args.y, -1); }

void ofxPhysicsWorld::JointWatcher::SayGoodbye(b2Joint* joint) {
    if (joint == owner.grabJoint) owner.grabJoint = nullptr;
}
