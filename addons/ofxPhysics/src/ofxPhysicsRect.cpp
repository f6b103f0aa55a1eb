#include "ofxPhysicsRect.h"

#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofPath.h"
#include "ofRectangle.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

using ofxPhysicsChecks::finite;
using ofxPhysicsChecks::positiveFinite;

namespace {
// A closed outline of the rectangle, clockwise on screen from its top-left corner.
void rectangle(ofPath& path, const ofRectangle& rect) {
    path.moveTo(rect.getTopLeft());
    path.lineTo(rect.getTopRight());
    path.lineTo(rect.getBottomRight());
    path.lineTo(rect.getBottomLeft());
    path.close();
}

} // namespace

void ofxPhysicsRect::setup(b2World* world, float x, float y, float w, float h) {
    if (!world) {
        ofLog(OF_LOG_NOTICE, "- must have a valid world -");
        return;
    }
    // Box2D makes no body while the world steps: CreateBody would hand back null.
    if (world->IsLocked()) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsRect :: setup : - the world is locked (inside a step), no body made -");
        return;
    }
    // Box2D aborts on a box of no area and spreads NaN from a position that is not a number.
    if (!positiveFinite(w) || !positiveFinite(h)) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsRect :: setup : - width and height must be positive and finite, got %f x %f -",
              double(w), double(h));
        return;
    }
    if (!finite(x, y)) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsRect :: setup : - position must be finite, got (%f, %f) -", double(x),
              double(y));
        return;
    }

    halfWidth = w / 2;
    halfHeight = h / 2;
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth / kPixelsPerMetre, halfHeight / kPixelsPerMetre);

    fixtureDef.shape = &shape;
    fixtureDef.density = density;
    fixtureDef.friction = friction;
    fixtureDef.restitution = bounce;

    b2BodyDef boxDef; // boxes ignore the shape's bodyDef
    boxDef.type = density == 0 ? b2_staticBody : b2_dynamicBody;
    boxDef.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
    body = world->CreateBody(&boxDef);
    body->CreateFixture(&fixtureDef);
    fixtureDef.shape = nullptr; // the shape goes out of scope here

    updateMesh();
}

void ofxPhysicsRect::updateMesh() {
    const float w = getWidth();
    const float h = getHeight();
    ofPath path;
    rectangle(path, ofRectangle(-w / 2, -h / 2, w, h));
    mesh.clear();
    mesh = path.getTessellation();
    mesh.setUsage(OF_GL_STATIC_DRAW);
}

void ofxPhysicsRect::draw() {
    if (!body) return;
    ofPushMatrix();
    const ofVec2f p = getPosition();
    ofTranslate(ofPoint(p.x, p.y, 0));
    ofRotate(getRotation());
    mesh.draw();
    ofPopMatrix();
}

float ofxPhysicsRect::getWidth() { return halfWidth * 2; }
float ofxPhysicsRect::getHeight() { return halfHeight * 2; }
