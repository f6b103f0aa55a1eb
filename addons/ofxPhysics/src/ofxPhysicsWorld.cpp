#include "ofxPhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"
#include "ofxPhysicsShape.h"

namespace checks = ofxPhysicsChecks;

namespace {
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
