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

// A grab point as far as a body may be: a joint pulling towards one farther turns the body NaN.
void refuseGrabPoint(const char* operation, float x, float y) {
    ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - %s: (%g, %g) is not finite or is beyond %g px, nothing changed -",
          operation, double(x), double(y), double(checks::maxLength * kPixelsPerMetre));
}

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
    steppedFps = Defaults::fps;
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
    if (!checks::rate(newFps)) {
        ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - setFPS: %g is not a rate from %g to %g, keeping %g -",
              double(newFps), double(checks::minFps), double(checks::maxFps), double(fps));
        return;
    }
    fps = newFps;
    steppedFps = newFps;
}

void ofxPhysicsWorld::createBounds(float x, float y, float w, float h) {
    if (!hasWorld() || !isUnlocked("createBounds")) return;
    // A negative width or height measures from the other side.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const float left = x / kPixelsPerMetre;
    const float top = y / kPixelsPerMetre;
    const float right = left + w / kPixelsPerMetre;
    const float bottom = top + h / kPixelsPerMetre;
    if (!checks::position(left, top) || !checks::position(right, bottom) ||
        !checks::wallSides(right - left, bottom - top)) {
        ofLog(OF_LOG_WARNING,
              "ofxPhysicsWorld:: - createBounds: (%f, %f, %f, %f) is not a rectangle with sides from %g px and corners "
              "within %g px, walls unchanged -",
              double(x), double(y), double(w), double(h), double(checks::minWallLength * kPixelsPerMetre),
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
    wallBox.lowerBound.Set(left, top);
    wallBox.upperBound.Set(right, bottom);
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
    // fps is public too: a rate set there that setFPS would refuse is not stepped by.
    if (checks::rate(fps)) {
        steppedFps = fps;
    } else {
        ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - update: fps %g is not a rate from %g to %g, stepping at %g -",
              double(fps), double(checks::minFps), double(checks::maxFps), double(steppedFps));
        fps = steppedFps;
    }
    rememberBodiesInside();
    world->Step(1.0f / fps, velocityIterations, positionIterations);
    keepBodiesInside();
}

namespace {
bool contains(const b2AABB& box, const b2Vec2& p) {
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}
} // namespace

b2Vec2 ofxPhysicsWorld::justInside(const b2Vec2& p) const {
    // Box2D tells a wall's inside from the side a body's centre lies on; on the line, or on the
    // corner of two, it may push the body out as readily as in. Its slop inside the line is clear.
    const float slop = b2_linearSlop;
    const b2Vec2 low = wallBox.lowerBound + b2Vec2(slop, slop), high = wallBox.upperBound - b2Vec2(slop, slop);
    const b2Vec2 middle = 0.5f * (wallBox.lowerBound + wallBox.upperBound);
    return {low.x <= high.x ? b2Clamp(p.x, low.x, high.x) : middle.x,
            low.y <= high.y ? b2Clamp(p.y, low.y, high.y) : middle.y};
}

void ofxPhysicsWorld::rememberBodiesInside() {
    bodiesInside.clear();
    if (!groundBody) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        // The origin: the centre of the addon's shapes, exactly where it was put.
        const b2Vec2 p = body->GetPosition();
        if (body->GetType() != b2_dynamicBody || !contains(wallBox, p)) continue;
        bodiesInside.push_back(body);
        // A centre on a wall line or nearly (a body made there) starts the step just inside.
        b2Vec2 in = justInside(p);
        // Across a wall that has not met it yet (a body just made), so deep that Box2D cannot
        // tell which way out is (its centre closer to the line than a quarter of its size): in.
        if (!body->GetContactList()) in = outOfTheWalls(*body, in);
        if (in != p) body->SetTransform(in, body->GetAngle());
    }
}

b2Vec2 ofxPhysicsWorld::outOfTheWalls(const b2Body& body, const b2Vec2& centre) const {
    b2AABB outline;
    outline.lowerBound = outline.upperBound = centre;
    const b2Transform at(centre, b2Rot(body.GetAngle()));
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, at, 0);
        const b2Vec2 skin(f->GetShape()->m_radius, f->GetShape()->m_radius); // a polygon's rounding
        if (f->GetType() == b2Shape::e_polygon) {
            box.lowerBound += skin;
            box.upperBound -= skin;
        }
        outline.Combine(box);
    }
    b2Vec2 in = centre;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = (axis ? wallBox.lowerBound.y : wallBox.lowerBound.x);
        const float high = (axis ? wallBox.upperBound.y : wallBox.upperBound.x);
        const float c = axis ? centre.y : centre.x;
        const float below = c - (axis ? outline.lowerBound.y : outline.lowerBound.x);
        const float above = (axis ? outline.upperBound.y : outline.upperBound.x) - c;
        const float quarter = (below + above) / 4;
        if (c - low >= quarter && high - c >= quarter) continue;
        float& moved = axis ? in.y : in.x;
        moved = below + above <= high - low ? b2Clamp(c, low + below, high - above) : 0.5f * (low + high);
    }
    return in;
}

void ofxPhysicsWorld::keepBodiesInside() {
    for (b2Body* body : bodiesInside) {
        const b2Vec2 p = body->GetPosition();
        if (contains(wallBox, p)) continue;
        // Squeezed across a wall: back just inside it, no longer moving across it.
        b2Vec2 v = body->GetLinearVelocity();
        if (p.x < wallBox.lowerBound.x || p.x > wallBox.upperBound.x) v.x = 0;
        if (p.y < wallBox.lowerBound.y || p.y > wallBox.upperBound.y) v.y = 0;
        body->SetTransform(justInside(p), body->GetAngle());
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

// The landing queries take what setup takes, and answer nothing for the rest.
ofxPhysicsLanding ofxPhysicsWorld::landingForCircle(float x, float y, float radius) {
    if (!world || !checks::position(x / kPixelsPerMetre, y / kPixelsPerMetre) ||
        !checks::radius(radius / kPixelsPerMetre))
        return {};
    b2CircleShape shape;
    shape.m_radius = radius / kPixelsPerMetre;
    return ofxPhysicsLanding::find(*world, shape, b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre),
                                   groundBody ? &wallBox : nullptr);
}

ofxPhysicsLanding ofxPhysicsWorld::landingForBox(float x, float y, float w, float h) {
    if (!world || !checks::position(x / kPixelsPerMetre, y / kPixelsPerMetre) ||
        !checks::boxSides(w / kPixelsPerMetre, h / kPixelsPerMetre))
        return {};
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
