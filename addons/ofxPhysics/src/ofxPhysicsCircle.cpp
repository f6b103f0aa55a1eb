#include "ofxPhysicsCircle.h"

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

using ofxPhysicsChecks::finite;
using ofxPhysicsChecks::positiveFinite;

void ofxPhysicsCircle::setup(b2World* world, float x, float y, float r) {
    if (!world) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsCircle :: setup : - must have a valid world -");
        return;
    }
    // Box2D makes no body while the world steps: CreateBody would hand back null.
    if (world->IsLocked()) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsCircle :: setup : - the world is locked (inside a step), no body made -");
        return;
    }
    // Box2D aborts on a circle of no size and spreads NaN from a position that is not a number.
    if (!positiveFinite(r)) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsCircle :: setup : - radius must be positive and finite, got %f -", double(r));
        return;
    }
    if (!finite(x, y)) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsCircle :: setup : - position must be finite, got (%f, %f) -", double(x),
              double(y));
        return;
    }

    b2CircleShape shape;
    shape.m_p.SetZero();
    shape.m_radius = r / kPixelsPerMetre;
    radius = r;

    fixtureDef.shape = &shape;
    fixtureDef.density = density;
    fixtureDef.friction = friction;
    fixtureDef.restitution = bounce;

    bodyDef.type = density == 0 ? b2_staticBody : b2_dynamicBody;
    bodyDef.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
    body = world->CreateBody(&bodyDef);
    body->CreateFixture(&fixtureDef);
    fixtureDef.shape = nullptr; // the shape goes out of scope here
}

void ofxPhysicsCircle::draw() {
    if (!isBody()) return;
    ofPushMatrix();
    const ofVec2f p = getPosition();
    ofTranslate(p.x, p.y, 0);
    ofRotate(getRotation(), 0, 0, 1);
    ofCircle(0, 0, radius);
    ofPopMatrix();
}
