/*
 * Answers what a circle or box given in pixels would land in, without making a body. Each query
 * checks the world, the point and the size, builds the shape in metres around its own origin, and
 * hands both to ofxPhysicsLanding::find, with the wall rectangle only while walls stand.
 */
#include "ofxPhysicsWorld.h"

#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace checks = ofxPhysicsChecks;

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
    // Half sizes, so the point asked about is the box's centre.
    shape.SetAsBox(w / 2 / kPixelsPerMetre, h / 2 / kPixelsPerMetre);
    return ofxPhysicsLanding::find(*world, shape, b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre),
                                   groundBody ? &wallBox : nullptr);
}

