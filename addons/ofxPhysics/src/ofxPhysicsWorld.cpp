#include "ofxPhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "QueryCallback.h"
#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"
#include "ofxPhysicsShape.h"

namespace checks = ofxPhysicsChecks;
using ofxPhysicsChecks::finite;
using ofxPhysicsChecks::positiveFinite;

namespace {
// Half the side of the square the grab looks for a body in around the mouse, metres.
constexpr float kGrabQueryHalfSide = 0.001f;
// The grab pulls with at most this many newtons per kilogram held: it can move anything, heavy
// or light, at up to 1000 m/s².
constexpr float kGrabForcePerKilogram = 1000;
// The grab's spring, Box2D 2.3's mouse-joint defaults.
constexpr float kGrabFrequencyHz = 5;
constexpr float kGrabDampingRatio = 0.7f;

ofVec3f worldPtToscreenPt(const b2Vec2& p) { return {p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, 0}; }

// The members are public, so a count set out of range is only seen when a step needs it.
void bringIntoRange(int& count, const char* name) {
    const int ranged = std::clamp(count, checks::minIterations, checks::maxIterations);
    if (ranged == count) return;
    ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - update: %s %d is outside %d to %d, stepping with %d -", name, count,
          checks::minIterations, checks::maxIterations, ranged);
    count = ranged;
}
} // namespace

ofxPhysicsWorld::ofxPhysicsWorld() : world(nullptr), grabJoint(nullptr), grabAnchor(nullptr), groundBody(nullptr) {}

ofxPhysicsWorld::~ofxPhysicsWorld() {
    // Removing a listener that was never added changes nothing.
    ofRemoveListener(ofEvents().mousePressed, this, &ofxPhysicsWorld::mousePressed);
    ofRemoveListener(ofEvents().mouseDragged, this, &ofxPhysicsWorld::mouseDragged);
    ofRemoveListener(ofEvents().mouseReleased, this, &ofxPhysicsWorld::mouseReleased);
    if (!world) return;
    ofxPhysicsShape::forgetBodiesIn(*world);
    if (grabAnchor) world->DestroyBody(grabAnchor);
    grabAnchor = nullptr;
    for (b2Body* body = world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        world->DestroyBody(body);
        body = next;
    }
    for (b2Joint* joint = world->GetJointList(); joint;) {
        b2Joint* next = joint->GetNext();
        world->DestroyJoint(joint);
        joint = next;
    }
    delete world;
    world = nullptr;
}

void ofxPhysicsWorld::init() {
    // The old world would be deleted from inside its own step.
    if (world && !isUnlocked("init")) return;
    allowSleeping = Defaults::allowSleeping;
    grabbingEnabled = Defaults::grabbingEnabled;
    gravity = {Defaults::gravityX, Defaults::gravityY};
    fps = Defaults::fps;
    velocityIterations = Defaults::velocityIterations;
    positionIterations = Defaults::positionIterations;
    grabJoint = nullptr;
    grabAnchor = nullptr;
    if (world) ofxPhysicsShape::forgetBodiesIn(*world);
    delete world; // takes every body, fixture and joint of the old world with it
    world = new b2World(b2Vec2(gravity.x, gravity.y));
    world->SetAllowSleeping(allowSleeping);
    world->SetDestructionListener(&jointWatcher);
    groundBody = nullptr;
    ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - world created -");
}

void ofxPhysicsWorld::setGravity(float x, float y) {
    if (!hasWorld()) return;
    if (!checks::magnitudes(x, y)) {
        ofLog(OF_LOG_WARNING,
              "ofxPhysicsWorld:: - setGravity: (%f, %f) is not finite or beyond %g, gravity unchanged -", double(x),
              double(y), double(checks::maxMagnitude));
        return;
    }
    world->SetGravity(b2Vec2(x, y));
    wakeupShapes();
}

void ofxPhysicsWorld::setFPS(float newFps) {
    // A step of 1 / fps must be a time Box2D can step by (ofxPhysicsChecks.h), or later steps
    // poison the world.
    if (!(newFps >= checks::minFps && newFps <= checks::maxFps)) {
        ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - setFPS: %f is not a rate from %g to %g, keeping %f -",
              double(newFps), double(checks::minFps), double(checks::maxFps), double(fps));
        return;
    }
    fps = newFps;
}

void ofxPhysicsWorld::createBounds(float x, float y, float w, float h) {
    if (!hasWorld() || !isUnlocked("createBounds")) return;
    const float left = x / kPixelsPerMetre;
    const float top = y / kPixelsPerMetre;
    const float right = left + w / kPixelsPerMetre;
    const float bottom = top + h / kPixelsPerMetre;
    if (!checks::position(left, top) || !checks::position(right, bottom) || !checks::extent(w / kPixelsPerMetre) ||
        !checks::extent(h / kPixelsPerMetre)) {
        ofLog(OF_LOG_WARNING,
              "ofxPhysicsWorld:: - createBounds: (%f, %f, %f, %f) is not a rectangle with sides from %g px and corners "
              "within %g px, walls unchanged -",
              double(x), double(y), double(w), double(h), double(checks::minLength * kPixelsPerMetre),
              double(checks::maxLength * kPixelsPerMetre));
        return;
    }
    if (groundBody) world->DestroyBody(groundBody);
    b2BodyDef bodyDef;
    bodyDef.position.Set(0, 0);
    groundBody = world->CreateBody(&bodyDef);

    // A two-sided edge pushes a shape whose centre lies exactly on it to its normal side: on
    // screen (y down), the left of the way from its first end point to its second. Each wall
    // runs so that this side is the inside, so a shape made on a wall line is pushed in, not out.
    const b2Vec2 edges[4][2] = {
        {{right, bottom}, {right, top}},   // right
        {{left, top}, {left, bottom}},     // left
        {{right, top}, {left, top}},       // top
        {{left, bottom}, {right, bottom}}, // bottom
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        groundBody->CreateFixture(&shape, 0.0f);
    }
    wallBox.lowerBound.Set(std::min(left, right), std::min(top, bottom));
    wallBox.upperBound.Set(std::max(left, right), std::max(top, bottom));
}

static_assert(ofxPhysicsWorld::grabListenerOrder > OF_EVENT_ORDER_APP, "the grab must follow the app's handlers");

void ofxPhysicsWorld::registerGrabbing() {
    ofAddListener(ofEvents().mousePressed, this, &ofxPhysicsWorld::mousePressed, grabListenerOrder);
    ofAddListener(ofEvents().mouseDragged, this, &ofxPhysicsWorld::mouseDragged, grabListenerOrder);
    ofAddListener(ofEvents().mouseReleased, this, &ofxPhysicsWorld::mouseReleased, grabListenerOrder);
}

void ofxPhysicsWorld::update() {
    if (!hasWorld() || !isUnlocked("update")) return;
    bringIntoRange(velocityIterations, "velocityIterations");
    bringIntoRange(positionIterations, "positionIterations");
    rememberBodiesInside();
    world->Step(1.0f / fps, velocityIterations, positionIterations);
    keepBodiesInside();
}

namespace {
bool contains(const b2AABB& box, const b2Vec2& p) {
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}
} // namespace

void ofxPhysicsWorld::rememberBodiesInside() {
    bodiesInside.clear();
    if (!groundBody) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody && contains(wallBox, body->GetPosition())) bodiesInside.push_back(body);
    }
}

void ofxPhysicsWorld::keepBodiesInside() {
    for (b2Body* body : bodiesInside) {
        const b2Vec2 p = body->GetPosition();
        if (contains(wallBox, p)) continue;
        // On the wall line the wall's normal points in, so the next step pushes it back inside.
        const b2Vec2 back(b2Clamp(p.x, wallBox.lowerBound.x, wallBox.upperBound.x),
                          b2Clamp(p.y, wallBox.lowerBound.y, wallBox.upperBound.y));
        b2Vec2 v = body->GetLinearVelocity();
        if (p.x != back.x) v.x = 0;
        if (p.y != back.y) v.y = 0;
        body->SetTransform(back, body->GetAngle());
        body->SetLinearVelocity(v);
    }
    bodiesInside.clear();
}

void ofxPhysicsWorld::drawGround() {
    if (!groundBody) return;
    for (b2Fixture* fixture = groundBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetType() != b2Shape::e_edge) continue;
        const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
        ofNoFill();
        ofSetColor(120, 0, 120);
        ofLine(worldPtToscreenPt(edge->m_vertex1), worldPtToscreenPt(edge->m_vertex2));
    }
}

bool ofxPhysicsWorld::hasWorld() {
    if (!world) ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - Need a world, call init first! -");
    return world != nullptr;
}

bool ofxPhysicsWorld::isUnlocked(const char* caller) {
    // Box2D refuses to make or remove bodies and joints inside a step, and aborts on some of it.
    if (world->IsLocked()) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - %s: the world is locked (inside a step), nothing changed -", caller);
        return false;
    }
    return true;
}

int ofxPhysicsWorld::getBodyCount() { return world ? world->GetBodyCount() : 0; }
int ofxPhysicsWorld::getJointCount() { return world ? world->GetJointCount() : 0; }
b2World* ofxPhysicsWorld::getWorld() { return world; }

void ofxPhysicsWorld::wakeupShapes() {
    if (!hasWorld()) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsAwake()) body->SetAwake(true);
    }
}

ofxPhysicsLanding ofxPhysicsWorld::landingForCircle(float x, float y, float radius) {
    if (!world || !finite(x, y) || !positiveFinite(radius)) return {};
    b2CircleShape shape;
    shape.m_radius = radius / kPixelsPerMetre;
    return ofxPhysicsLanding::find(*world, shape, b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre),
                                   groundBody ? &wallBox : nullptr);
}

ofxPhysicsLanding ofxPhysicsWorld::landingForBox(float x, float y, float w, float h) {
    if (!world || !finite(x, y) || !positiveFinite(w) || !positiveFinite(h)) return {};
    b2PolygonShape shape;
    shape.SetAsBox(w / 2 / kPixelsPerMetre, h / 2 / kPixelsPerMetre);
    return ofxPhysicsLanding::find(*world, shape, b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre),
                                   groundBody ? &wallBox : nullptr);
}

void ofxPhysicsWorld::grabShapeDown(float x, float y, int) {
    if (!hasWorld()) return;
    if (!grabbingEnabled) return;
    const b2Vec2 p(x / kPixelsPerMetre, y / kPixelsPerMetre);
    if (grabJoint) return; // one body at a time
    if (!finite(p.x, p.y)) return;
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
    if (grabJoint && grabbingEnabled && finite(p.x, p.y)) grabJoint->SetTarget(p);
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
