#include "ofxPhysicsGrab.h"

#include "QueryCallback.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsGuards.h"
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

// The dynamic body under p held by a new joint from anchor, awake; null where there is none.
b2MouseJoint* hold(b2World& world, b2Body& anchor, const b2Vec2& p) {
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

// A grab point as far as a body may be: a joint pulling towards one farther turns the body NaN.
void refuseGrabPoint(const char* operation, float x, float y) {
    ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - %s: (%g, %g) is not finite or is beyond %g px, nothing changed -",
          operation, double(x), double(y), double(ofxPhysicsScale::toPixels(checks::maxLength)));
}
} // namespace

static_assert(ofxPhysicsGrab::listenerOrder > OF_EVENT_ORDER_APP, "the grab must follow the app's handlers");

ofxPhysicsGrab::~ofxPhysicsGrab() {
    // Removing a listener that was never added changes nothing.
    ofRemoveListener(ofEvents().mousePressed, this, &ofxPhysicsGrab::mousePressed);
    ofRemoveListener(ofEvents().mouseDragged, this, &ofxPhysicsGrab::mouseDragged);
    ofRemoveListener(ofEvents().mouseReleased, this, &ofxPhysicsGrab::mouseReleased);
}

void ofxPhysicsGrab::startWorld() {
    joint = nullptr;
    anchor = nullptr;
    if (world) world->SetDestructionListener(this);
}

void ofxPhysicsGrab::listen() {
    ofAddListener(ofEvents().mousePressed, this, &ofxPhysicsGrab::mousePressed, listenerOrder);
    ofAddListener(ofEvents().mouseDragged, this, &ofxPhysicsGrab::mouseDragged, listenerOrder);
    ofAddListener(ofEvents().mouseReleased, this, &ofxPhysicsGrab::mouseReleased, listenerOrder);
}

void ofxPhysicsGrab::press(float x, float y) {
    if (!ofxPhysicsGuards::hasWorld(world)) return;
    if (!enabled) return;
    const b2Vec2 p = ofxPhysicsScale::toMetres(x, y);
    if (joint) return; // one body at a time
    if (!checks::position(p.x, p.y)) return refuseGrabPoint("grabShapeDown", x, y);
    if (!ofxPhysicsGuards::isUnlocked(*world, "grabShapeDown")) return;
    if (!anchor) {
        b2BodyDef anchorDef;
        anchor = world->CreateBody(&anchorDef);
    }
    joint = hold(*world, *anchor, p);
}

void ofxPhysicsGrab::drag(float x, float y) {
    const b2Vec2 p = ofxPhysicsScale::toMetres(x, y);
    if (!joint || !enabled) return;
    if (!checks::position(p.x, p.y)) return refuseGrabPoint("grabShapeDragged", x, y);
    joint->SetTarget(p);
}

void ofxPhysicsGrab::release() {
    if (!joint || !enabled) return;
    // Kept inside a step, so that a later release can end it.
    if (!ofxPhysicsGuards::hasWorld(world) || !ofxPhysicsGuards::isUnlocked(*world, "grabShapeUp")) return;
    world->DestroyJoint(joint);
    joint = nullptr;
}

void ofxPhysicsGrab::destroyAnchor() {
    if (world && anchor) world->DestroyBody(anchor);
    anchor = nullptr;
}

void ofxPhysicsGrab::mousePressed(ofMouseEventArgs& args) { press(args.x, args.y); }
void ofxPhysicsGrab::mouseDragged(ofMouseEventArgs& args) { drag(args.x, args.y); }
void ofxPhysicsGrab::mouseReleased(ofMouseEventArgs&) { release(); }

// Box2D destroys a body's joints with the body: the one held goes with it.
void ofxPhysicsGrab::SayGoodbye(b2Joint* gone) {
    if (gone == joint) joint = nullptr;
}
