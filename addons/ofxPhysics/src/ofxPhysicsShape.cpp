#include "ofxPhysicsShape.h"

#include <cstdint>

#include "ofLog.h"
#include "ofUtils.h"
#include "ofVec3f.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace checks = ofxPhysicsChecks;

namespace {
float b2dNum(float pixels) { return ofxPhysicsScale::toMetres(pixels); }

ofVec3f worldPtToscreenPt(const b2Vec2& p) { return ofxPhysicsScale::toPixels(p); }

// Takes pixels, unlike checks::position, which expects metres.
bool position(float xPixels, float yPixels) { return checks::position(b2dNum(xPixels), b2dNum(yPixels)); }

void refuse(const char* operation, const char* what, float limit) {
    ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - %s: refused a value that is not finite or is beyond %g %s -", operation,
          double(limit), what);
}
void refusePosition(const char* operation) { refuse(operation, "px", ofxPhysicsScale::toPixels(checks::maxLength)); }
void refuseMagnitude(const char* operation, const char* unit) { refuse(operation, unit, checks::maxMagnitude); }

// The shape that owns a body, kept in the body's own user data, so that a world that goes finds
// the shapes to tell among its bodies alone; null for a body no shape made.
ofxPhysicsShape* ownerOf(b2Body& body) { return reinterpret_cast<ofxPhysicsShape*>(body.GetUserData().pointer); }
void setOwner(b2Body& body, ofxPhysicsShape* shape) { body.GetUserData().pointer = reinterpret_cast<uintptr_t>(shape); }

// bodyDef is public: what was written into it straight must pass what the setters check. Box2D
// aborts on a body made with a number that is not finite or a negative damping; a speed, an angle
// or a gravity scale beyond maxMagnitude overflows its products or getRotation's degrees.
bool isUsable(const b2BodyDef& def, const char* who) {
    struct Number {
        const char* field;
        float value;
        bool isDamping; // from 0 and finite, rather than within maxMagnitude
    };
    const Number numbers[] = {
        {"linearDamping", def.linearDamping, true},
        {"angularDamping", def.angularDamping, true},
        {"angle", def.angle, false},
        {"linearVelocity.x", def.linearVelocity.x, false},
        {"linearVelocity.y", def.linearVelocity.y, false},
        {"angularVelocity", def.angularVelocity, false},
        {"gravityScale", def.gravityScale, false},
    };
    for (const Number& n : numbers) {
        if (n.isDamping ? checks::damping(n.value) : checks::within(n.value, checks::maxMagnitude)) continue;
        if (n.isDamping) {
            ofLog(OF_LOG_NOTICE, "%s - bodyDef.%s must be finite and from 0, got %g -", who, n.field, double(n.value));
        } else {
            ofLog(OF_LOG_NOTICE, "%s - bodyDef.%s must be within %g, got %g -", who, n.field,
                  double(checks::maxMagnitude), double(n.value));
        }
        return false;
    }
    return true;
}

// Box2D will not remove or move a body while its world steps (from a contact listener, say): it
// asserts, or ignores the call and leaves us believing it happened.
bool refusedInStep(const b2World& world, const char* operation, const char* outcome) {
    if (!world.IsLocked()) return false;
    ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - %s: the world is locked (inside a step), %s -", operation, outcome);
    return true;
}
} // namespace

// A density left at 0 makes the next body static; one that is to move needs a density above 0
// before setup.
ofxPhysicsShape::ofxPhysicsShape() : body(nullptr), density(0), bounce(0), friction(0) { bodyDef.allowSleep = true; }

ofxPhysicsShape::~ofxPhysicsShape() {
    ofLog(OF_LOG_VERBOSE, "~ofxPhysicsShape(%p)\n", static_cast<void*>(body));
    if (!body) return;
    // The body cannot go now; the world removes every body left when it goes, and has no shape to
    // tell about this one.
    if (refusedInStep(*body->GetWorld(), "~ofxPhysicsShape", "body left to the world")) {
        setOwner(*body, nullptr);
        return;
    }
    destroy();
}

bool ofxPhysicsShape::mayMakeBody(b2World& world, const b2Shape& shape, float x, float y, const char* who) {
    // Box2D makes no body while the world steps (CreateBody would hand back null), nor removes the
    // one the new body replaces.
    if (world.IsLocked() || (body && body->GetWorld()->IsLocked())) {
        ofLog(OF_LOG_NOTICE, "%s - the world is locked (inside a step), no body made -", who);
        return false;
    }
    if (!position(x, y)) {
        ofLog(OF_LOG_NOTICE, "%s - position must be finite and within %g px, got (%f, %f) -", who,
              double(ofxPhysicsScale::toPixels(checks::maxLength)), double(x), double(y));
        return false;
    }
    if (!isUsable(bodyDef, who)) return false;
    if (!checks::density(density)) {
        ofLog(OF_LOG_NOTICE, "%s - density must be 0 or above 0 up to %g kg/m^2, got %g -", who,
              double(checks::maxMagnitude), double(density));
        return false;
    }
    if (density != 0) {
        b2MassData mass;
        shape.ComputeMass(&mass, density);
        if (!checks::dynamicMass(mass, bodyDef.fixedRotation)) {
            ofLog(OF_LOG_NOTICE,
                  "%s - a body of density %g this size weighs %g kg with inertia %g kg m^2, under %g kg or %g kg m^2 -",
                  who, double(density), double(mass.mass), double(mass.I), double(checks::minMass),
                  double(checks::minInertia));
            return false;
        }
    }
    if (!checks::friction(friction)) {
        ofLog(OF_LOG_NOTICE, "%s - friction must be from 0 to %g, got %g -", who, double(checks::maxMagnitude),
              double(friction));
        return false;
    }
    if (!checks::bounce(bounce)) {
        ofLog(OF_LOG_NOTICE, "%s - bounce must be from %g to %g, got %g -", who, double(-checks::maxMagnitude),
              double(checks::maxMagnitude), double(bounce));
        return false;
    }
    return true;
}

void ofxPhysicsShape::makeBody(b2World& world, b2BodyDef& def, const b2Shape& shape, float x, float y) {
    // A second setup replaces the body: the first would stay in the world out of everyone's reach.
    if (body) destroy();
    fixtureDef.shape = &shape;
    fixtureDef.density = density;
    fixtureDef.friction = friction;
    fixtureDef.restitution = bounce;
    def.type = density == 0 ? b2_staticBody : b2_dynamicBody;
    def.position.Set(b2dNum(x), b2dNum(y));
    body = world.CreateBody(&def);
    body->CreateFixture(&fixtureDef);
    fixtureDef.shape = nullptr; // the caller's shape goes out of scope
    setOwner(*body, this);
}

// Stored unchecked: mayMakeBody tests them at the next setup, and a body already made keeps the
// values its fixture was created with.
void ofxPhysicsShape::setBounce(float b) { bounce = b; }
void ofxPhysicsShape::setDensity(float d) { density = d; }
void ofxPhysicsShape::setFriction(float f) { friction = f; }

// Bounce comes before friction here; all three are floats, so swapped arguments compile unnoticed.
void ofxPhysicsShape::setPhysics(float d, float b, float f) {
    density = d;
    bounce = b;
    friction = f;
}

// Reaches the fixtures of the present body only and is not kept in fixtureDef, so call it after
// setup, and again after a setup that replaces the body.
void ofxPhysicsShape::setFilterData(b2Filter filter) {
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->SetFilterData(filter);
    }
}

// Written to the definition for the next body and to the present one, so it works before and after
// setup.
void ofxPhysicsShape::enableGravity(bool enabled) {
    const float scale = enabled ? 1.0f : 0.0f;
    bodyDef.gravityScale = scale;
    if (body) body->SetGravityScale(scale);
}

// This and setRotationFriction write only to bodyDef, which Box2D reads when a body is created:
// call them before setup, as a body already made does not change.
void ofxPhysicsShape::setFixedRotation(bool fixed) { bodyDef.fixedRotation = fixed; }
void ofxPhysicsShape::setRotationFriction(float f) {
    if (!checks::damping(f)) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - setRotationFriction: refused %g, which is negative or not finite -",
              double(f));
        return;
    }
    bodyDef.angularDamping = f;
}

void ofxPhysicsShape::setPosition(float x, float y) {
    if (!body) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsShape:: - Body is NULL -");
        return;
    }
    if (!position(x, y)) return refusePosition("setPosition");
    if (refusedInStep(*body->GetWorld(), "setPosition", "body not moved")) return;
    // Also turns the body back to angle 0 and stops its linear motion. SetTransform does not wake
    // a sleeping body, and neither does a zero velocity, so it is woken explicitly to react to its
    // new surroundings.
    body->SetTransform(b2Vec2(b2dNum(x), b2dNum(y)), 0);
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAwake(true);
}

void ofxPhysicsShape::setPosition(ofVec2f p) { setPosition(p.x, p.y); }

// In metres per second, although positions are in pixels: a speed of 2 moves the body 60 px a
// second.
void ofxPhysicsShape::setVelocity(float vx, float vy) {
    if (!body) return;
    if (!checks::magnitudes(vx, vy)) return refuseMagnitude("setVelocity", "m/s");
    body->SetLinearVelocity(b2Vec2(vx, vy));
}

void ofxPhysicsShape::setVelocity(ofVec2f v) { setVelocity(v.x, v.y); }

void ofxPhysicsShape::setDamping(float k) { setDamping(k, k); }

// Scales the present velocity once per call and leaves Box2D's own linear damping alone: at (4, 2)
// m/s the factors 0.5 and 1 give (2, 2). The result is checked as well as the factors, since a
// large factor can push the speed over the limit.
void ofxPhysicsShape::setDamping(float kx, float ky) {
    if (!body) return;
    const b2Vec2 v = body->GetLinearVelocity();
    const b2Vec2 damped(v.x * kx, v.y * ky);
    if (!checks::finite(kx, ky) || !checks::magnitudes(damped.x, damped.y)) return refuseMagnitude("setDamping", "m/s");
    body->SetLinearVelocity(damped);
}

// The limit applies to the scaled force, in newtons, so a product that overflows is caught. It
// acts at the body's origin, which is the centre of mass of a circle or box centred there, and so
// does not turn it.
void ofxPhysicsShape::addForce(ofVec2f force, float scale) {
    if (!body) return;
    const ofVec2f f = force * scale;
    if (!checks::magnitudes(f.x, f.y)) return refuseMagnitude("addForce", "N");
    body->ApplyForce(b2Vec2(f.x, f.y), body->GetPosition(), true);
}

// The point is a place in the world in pixels, not an offset from the body; an impulse whose line
// misses the centre of mass also spins the body.
void ofxPhysicsShape::addImpulseForce(ofVec2f point, ofVec2f impulse) {
    if (!body) return;
    if (!position(point.x, point.y)) return refusePosition("addImpulseForce");
    if (!checks::magnitudes(impulse.x, impulse.y)) return refuseMagnitude("addImpulseForce", "N s");
    body->ApplyLinearImpulse(b2Vec2(impulse.x, impulse.y), b2Vec2(b2dNum(point.x), b2dNum(point.y)), true);
}

void ofxPhysicsShape::addRepulsionForce(ofVec2f point, float radius, float amount) {
    if (!body) return;
    if (!position(point.x, point.y)) return refusePosition("addRepulsionForce");
    if (!std::isfinite(radius) || !checks::within(amount, checks::maxMagnitude))
        return refuseMagnitude("addRepulsionForce", "N");
    const b2Vec2 away = body->GetPosition() - b2Vec2(b2dNum(point.x), b2dNum(point.y));
    const float distance = away.Length();
    // At the point itself there is no direction to push in.
    if (distance >= b2dNum(radius) || distance <= 0) return;
    // Dividing by the distance leaves a push of the same strength anywhere within the radius: away
    // = (3, 4) m has length 5, so an amount of 10 gives (6, 8) N. A negative amount pulls instead.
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

void ofxPhysicsShape::forgetBodiesIn(b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        ofxPhysicsShape* owner = ownerOf(*b);
        if (!owner) continue;
        owner->body = nullptr;
        setOwner(*b, nullptr);
    }
}

b2World* ofxPhysicsShape::getWorld() { return body ? body->GetWorld() : nullptr; }

// False means awake or no body at all; only the second case is logged.
bool ofxPhysicsShape::isSleeping() {
    if (!body) {
        ofLog(OF_LOG_ERROR, "ofxPhysicsShape:: - body is not defined -");
        return false;
    }
    return !body->IsAwake();
}

// Gives the centre of mass in pixels, which for a shape centred on its body is where setup put it:
// (2, 1) m reads as (60, 30).
ofVec2f ofxPhysicsShape::getPosition() {
    if (!body) return {0, 0};
    const ofVec3f p = worldPtToscreenPt(b2Mul(body->GetTransform(), body->GetLocalCenter()));
    return {p.x, p.y};
}

// In degrees, as ofRotate takes them. Box2D does not wrap the angle, so two full turns read as
// 720.
float ofxPhysicsShape::getRotation() { return body ? ofRadToDeg(body->GetAngle()) : 0; }
