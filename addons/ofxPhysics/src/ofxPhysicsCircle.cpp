/*
 * Makes a circular body from pixel sizes and draws it at the body's position and angle. Setup
 * makes its checks before it changes anything, so a refusal leaves the previous body and radius in
 * place.
 */
#include "ofxPhysicsCircle.h"

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace {
constexpr const char* kWho = "ofxPhysicsCircle :: setup :";
} // namespace

void ofxPhysicsCircle::setup(b2World* world, float x, float y, float r) {
    if (!world) {
        ofLog(OF_LOG_NOTICE, "%s - must have a valid world -", kWho);
        return;
    }
    // The limit is half of maxLength because the diameter is the circle's extent; NaN fails the
    // test too.
    if (!ofxPhysicsChecks::radius(ofxPhysicsScale::toMetres(r))) {
        ofLog(OF_LOG_NOTICE, "%s - radius must be above 0 up to %g px, got %f -", kWho,
              double(ofxPhysicsScale::toPixels(ofxPhysicsChecks::maxLength / 2)), double(r));
        return;
    }
    b2CircleShape shape;
    shape.m_p.SetZero();
    shape.m_radius = ofxPhysicsScale::toMetres(r);
    if (!mayMakeBody(*world, shape, x, y, kWho)) return;

    radius = r;
    makeBody(*world, bodyDef, shape, x, y);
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
