/*
 * Owns one Box2D world from creation to teardown: it steps it, walls it in, looks up landing
 * places and passes mouse input to the grab. init comes first, because stepping, walls and gravity
 * need a world, and it also resets the settings to their defaults. The wall body and the room
 * rectangle are set together in createBounds; update and the landing queries use the room only
 * while that body exists. Shapes hold pointers to bodies in this world, so both ways of ending it
 * tell them before any body is freed.
 */
#include "ofxPhysicsWorld.h"

#include <algorithm>
#include <cstdlib>

#include "ofEvents.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsGuards.h"
#include "ofxPhysicsScale.h"
#include "ofxPhysicsShape.h"
#include "ofxPhysicsWalls.h"

namespace checks = ofxPhysicsChecks;
using ofxPhysicsGuards::hasWorld, ofxPhysicsGuards::isUnlocked, ofxPhysicsScale::toMetres, ofxPhysicsScale::toPixels;

namespace {
// The members are public, so a count set out of range is only seen when a step needs it.
void bringIntoRange(int& count, const char* name) {
    const int ranged = std::clamp(count, checks::minIterations, checks::maxIterations);
    if (ranged == count) return;
    ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - update: %s %d is outside %d to %d, stepping with %d -", name, count,
          checks::minIterations, checks::maxIterations, ranged);
    // Written back to the public member, so one bad value is warned about once and not again at
    // every step.
    count = ranged;
}
} // namespace

ofxPhysicsWorld::~ofxPhysicsWorld() {
    // From inside a step nothing can be done soundly: Box2D steps on in the world after this
    // returns, and so does the update that called it, in this object.
    if (world && world->IsLocked()) {
        ofLog(OF_LOG_FATAL_ERROR,
              "ofxPhysicsWorld:: - destroyed inside a step of its world (from a contact listener or another Box2D "
              "callback); destroy it between steps. Aborting -");
        std::abort();
    }
    if (!world) return;
    // Must come before the loop below: it finds the shapes through the world's body list. A shape
    // that was not told would later call into a freed body from its own destructor.
    ofxPhysicsShape::forgetBodiesIn(*world);
    grab.destroyAnchor();
    // Every joint goes with the bodies it joins.
    for (b2Body* body = world->GetBodyList(); body;) {
        // Read first, because DestroyBody frees the body that holds the link.
        b2Body* next = body->GetNext();
        world->DestroyBody(body);
        body = next;
    }
    delete world;
    world = nullptr;
}

// Replaces any world there is and resets the settings, so a rate or iteration count set before
// this call is lost. Walls have to be created again afterwards.
void ofxPhysicsWorld::init() {
    // The old world would be deleted from inside its own step.
    if (world && !isUnlocked(*world, "init")) return;
    allowSleeping = Defaults::allowSleeping;
    grabbingEnabled = Defaults::grabbingEnabled;
    gravity = {Defaults::gravityX, Defaults::gravityY};
    fps = Defaults::fps;
    steppedFps = Defaults::fps;
    velocityIterations = Defaults::velocityIterations;
    positionIterations = Defaults::positionIterations;
    if (world) ofxPhysicsShape::forgetBodiesIn(*world);
    delete world; // takes every body, fixture and joint of the old world with it
    world = new b2World(b2Vec2(gravity.x, gravity.y));
    world->SetAllowSleeping(allowSleeping);
    grab.startWorld();
    // The old wall body went with the old world; a pointer kept here would make the next
    // createBounds destroy a freed body.
    groundBody = nullptr;
    ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - world created -");
}

void ofxPhysicsWorld::setGravity(float x, float y) {
    if (!hasWorld(world)) return;
    if (!checks::magnitudes(x, y)) {
        ofLog(OF_LOG_WARNING,
              "ofxPhysicsWorld:: - setGravity: (%f, %f) is not finite or beyond %g, gravity unchanged -", double(x),
              double(y), double(checks::maxMagnitude));
        return;
    }
    world->SetGravity(b2Vec2(x, y));
    // Box2D does not move sleeping bodies, so a pile at rest would ignore the new gravity until
    // something touched it.
    wakeupShapes();
}

void ofxPhysicsWorld::setFPS(float newFps) {
    // A step Box2D cannot take poisons the world (ofxPhysicsChecks.h).
    if (!checks::rate(newFps)) {
        ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - setFPS: %g is not a rate from %g to %g, keeping %g -",
              double(newFps), double(checks::minFps), double(checks::maxFps), double(fps));
        return;
    }
    fps = newFps;
    // The last accepted rate, which update falls back on when fps is overwritten with an unusable
    // one.
    steppedFps = newFps;
}

void ofxPhysicsWorld::createBounds(float x, float y, float w, float h) {
    if (!hasWorld(world) || !isUnlocked(*world, "createBounds")) return;
    // A negative width or height measures from the other side.
    if (w < 0) {
        // With x 100 and w -40 this gives x 60 and w 40, the same span from its left end.
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const float left = toMetres(x);
    const float top = toMetres(y);
    const float right = left + toMetres(w);
    const float bottom = top + toMetres(h);
    // The sides are measured between the converted corners, not taken from w and h: far from the
    // origin, float rounding can shrink a small side, even to nothing.
    if (!checks::position(left, top) || !checks::position(right, bottom) ||
        !checks::wallSides(right - left, bottom - top)) {
        ofLog(OF_LOG_WARNING,
              "ofxPhysicsWorld:: - createBounds: (%f, %f, %f, %f) is not a rectangle with sides from %g px and corners "
              "within %g px, walls unchanged -",
              double(x), double(y), double(w), double(h), double(toPixels(checks::minWallLength)),
              double(toPixels(checks::maxLength)));
        return;
    }
    // The old walls go only once the new rectangle has passed, so a refused call leaves walls and
    // room as they were.
    if (groundBody) world->DestroyBody(groundBody);
    room.lowerBound.Set(left, top);
    room.upperBound.Set(right, bottom);
    groundBody = ofxPhysicsWalls::create(*world, room);
}

void ofxPhysicsWorld::drawGround() {
    if (groundBody) ofxPhysicsWalls::draw(*groundBody);
}

void ofxPhysicsWorld::update() {
    if (!hasWorld(world) || !isUnlocked(*world, "update")) return;
    bringIntoRange(velocityIterations, "velocityIterations");
    bringIntoRange(positionIterations, "positionIterations");
    // fps is public too: a rate set there that setFPS would refuse is not stepped by.
    if (checks::rate(fps)) {
        steppedFps = fps;
    } else {
        ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - update: fps %g is not a rate from %g to %g, stepping at %g -",
              double(fps), double(checks::minFps), double(checks::maxFps), double(steppedFps));
        // If fps is set to 0 after running at 60, it returns to 60 here, which also keeps the
        // division below from dividing by zero.
        fps = steppedFps;
    }
    if (groundBody) keepInside.remember(*world, room);
    // The time step follows from fps alone, not from the time that has passed: at 60 each update
    // advances the world by 1/60 s, however long the frame took.
    world->Step(1.0f / fps, velocityIterations, positionIterations);
    keepInside.putBack();
}

// Counts every body in the world, so the walls add one.
int ofxPhysicsWorld::getBodyCount() { return world ? world->GetBodyCount() : 0; }
int ofxPhysicsWorld::getJointCount() { return world ? world->GetJointCount() : 0; }
b2World* ofxPhysicsWorld::getWorld() { return world; }

void ofxPhysicsWorld::wakeupShapes() {
    if (!hasWorld(world)) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        // Bodies already awake are skipped because SetAwake would restart the timer that lets them
        // fall asleep.
        if (!body->IsAwake()) body->SetAwake(true);
    }
}

// The landing queries take what setup takes, and answer nothing for the rest.
ofxPhysicsLanding ofxPhysicsWorld::landingFor(const b2Shape& shape, float x, float y) {
    const b2Vec2 centre = toMetres(x, y);
    if (!world || !checks::position(centre.x, centre.y) || !checks::outline(shape)) return {};
    // The room is passed only while walls exist; without them its rectangle is unset or left from
    // an earlier world.
    return ofxPhysicsLanding::find(*world, shape, centre, groundBody ? &room : nullptr);
}

ofxPhysicsLanding ofxPhysicsWorld::landingForCircle(float x, float y, float radius) {
    b2CircleShape shape;
    shape.m_radius = toMetres(radius);
    if (!checks::radius(shape.m_radius)) return {};
    return landingFor(shape, x, y);
}

ofxPhysicsLanding ofxPhysicsWorld::landingForBox(float x, float y, float w, float h) {
    // Checked before the polygon is built, since SetAsBox takes any half-size, even a negative
    // one. A 60 px width becomes a half-width of 30 px, or 1 m.
    if (!checks::boxSides(toMetres(w), toMetres(h))) return {};
    b2PolygonShape shape;
    shape.SetAsBox(toMetres(w / 2), toMetres(h / 2));
    return landingFor(shape, x, y);
}

void ofxPhysicsWorld::registerGrabbing() { grab.listen(); }
void ofxPhysicsWorld::grabShapeDown(float x, float y, int) { grab.press(x, y); }
void ofxPhysicsWorld::grabShapeDragged(float x, float y, int) { grab.drag(x, y); }
void ofxPhysicsWorld::grabShapeUp(float, float, int) { grab.release(); }

// The button number is not used, so every mouse button grabs alike.
void ofxPhysicsWorld::mousePressed(ofMouseEventArgs& args) { grabShapeDown(args.x, args.y, -1); }
void ofxPhysicsWorld::mouseDragged(ofMouseEventArgs& args) { grabShapeDragged(args.x, args.y, -1); }
void ofxPhysicsWorld::mouseReleased(ofMouseEventArgs& args) { grabShapeUp(args.x, args.y, -1); }
