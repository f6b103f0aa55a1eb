#include "ofxPhysicsShape.h"

#include "ofLog.h"
#include "ofUtils.h"
#include "ofVec3f.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

using ofxPhysicsChecks::finite;

namespace {
float b2dNum(float pixels) { return pixels / kPixelsPerMetre; }

ofVec3f worldPtToscreenPt(const b2Vec2& p) { return {p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, 0}; }

void refuse(const char* operation) {
    ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - %s: refused a value that is not finite -", operation);
}

// Box2D will not remove or move a body while its world steps (from a contact listener, say): it
// asserts, or ignores the call and leaves us believing it happened.
bool refusedInStep(const b2World& world, const char* operation, const char* outcome) {
    if (!world.IsLocked()) return false;
    ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - %s: the world is locked (inside a step), %s -", operation, outcome);
    return true;
}
} // namespace

ofxPhysicsShape::ofxPhysicsShape() : body(nullptr), density(0), bounce(0), friction(0) { bodyDef.allowSleep = true; }

ofxPhysicsShape::~ofxPhysicsShape() {
    ofLog(OF_LOG_VERBOSE, "~ofxPhysicsShape(%p)\n", static_cast<void*>(body));
    if (!body) return;
    // The body cannot go now. Nothing in it points back at this shape, so the world may keep it:
    // the world removes every body left when it goes.
    if (refusedInStep(*body->GetWorld(), "~ofxPhysicsShape", "body left to the world")) return;
    destroy();
}

void ofxPhysicsShape::setBounce(float b) { bounce = b; }
void ofxPhysicsShape::setDensity(float d) { density = d; }
void ofxPhysicsShape::setFriction(float f) { friction = f; }

void ofxPhysicsShape::setPhysics(float d, float b, float f) {
    density = d;
    bounce = b;
    friction = f;
}

void ofxPhysicsShape::setFilterData(b2Filter filter) {
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->SetFilterData(filter);
    }
}

void ofxPhysicsShape::enableGravity(bool enabled) {
    const float scale = enabled ? 1.0f : 0.0f;
    bodyDef.gravityScale = scale;
    if (body) body->SetGravityScale(scale);
}

void ofxPhysicsShape::setFixedRotation(bool fixed) { bodyDef.fixedRotation = fixed; }
void ofxPhysicsShape::setRotationFriction(float f) { bodyDef.angularDamping = f; }

void ofxPhysicsShape::setPosition(float x, float y) {
    if (!body) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - Body is NULL -");
        return;
    }
    if (!finite(x, y)) return refuse("setPosition");
    if (refusedInStep(*body->GetWorld(), "setPosition", "body not moved")) return;
    body->SetTransform(b2Vec2(b2dNum(x), b2dNum(y)), 0);
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAwake(true);
}

void ofxPhysicsShape::setPosition(ofVec2f p) { setPosition(p.x, p.y); }

void ofxPhysicsShape::setVelocity(float vx, float vy) {
    if (!body) return;
    if (!finite(vx, vy)) return refuse("setVelocity");
    body->SetLinearVelocity(b2Vec2(vx, vy));
}

void ofxPhysicsShape::setVelocity(ofVec2f v) { setVelocity(v.x, v.y); }

void ofxPhysicsShape::setDamping(float k) { setDamping(k, k); }

void ofxPhysicsShape::setDamping(float kx, float ky) {
    if (!body) return;
    if (!finite(kx, ky)) return refuse("setDamping");
    const b2Vec2 v = body->GetLinearVelocity();
    body->SetLinearVelocity(b2Vec2(v.x * kx, v.y * ky));
}

void ofxPhysicsShape::addForce(ofVec2f force, float scale) {
    if (!body) return;
    const ofVec2f f = force * scale;
    if (!finite(f.x, f.y)) return refuse("addForce");
    body->ApplyForce(b2Vec2(f.x, f.y), body->GetPosition(), true);
}

void ofxPhysicsShape::addImpulseForce(ofVec2f point, ofVec2f impulse) {
    if (!body) return;
    if (!finite(point.x, point.y) || !finite(impulse.x, impulse.y)) return refuse("addImpulseForce");
    body->ApplyLinearImpulse(b2Vec2(impulse.x, impulse.y), b2Vec2(b2dNum(point.x), b2dNum(point.y)), true);
}

void ofxPhysicsShape::addRepulsionForce(ofVec2f point, float radius, float amount) {
    if (!body) return;
    if (!finite(point.x, point.y) || !finite(radius, amount)) return refuse("addRepulsionForce");
    const b2Vec2 away = body->GetPosition() - b2Vec2(b2dNum(point.x), b2dNum(point.y));
    const float distance = away.Length();
    // At the point itself there is no direction to push in.
    if (distance >= b2dNum(radius) || distance <= 0) return;
    body->ApplyForce((amount / distance) * away, body->GetWorldCenter(), true);
}

void ofxPhysicsShape::destroy() {
    b2World* world = getWorld();
    if (!world) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - must have a valid world -");
        return;
    }
    if (refusedInStep(*world, "destroy", "body kept")) return;
    world->DestroyBody(body);
    body = nullptr;
}

b2World* ofxPhysicsShape::getWorld() { return body ? body->GetWorld() : nullptr; }

bool ofxPhysicsShape::isSleeping() {
    if (!body) {
        ofLog(OF_LOG_ERROR, "ofxPhysicsShape:: - body is not defined -");
        return false;
    }
    return !body->IsAwake();
}

ofVec2f ofxPhysicsShape::getPosition() {
    if (!body) return {0, 0};
    const ofVec3f p = worldPtToscreenPt(b2Mul(body->GetTransform(), body->GetLocalCenter()));
    return {p.x, p.y};
}

float ofxPhysicsShape::getRotation() { return body ? ofRadToDeg(body->GetAngle()) : 0; }
