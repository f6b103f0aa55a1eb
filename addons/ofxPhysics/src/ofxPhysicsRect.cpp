/*
 * Makes a box body from a size in pixels and keeps a mesh of the same size to draw it with. Setup
 * checks first, then stores the half sizes, makes the body and builds the mesh from those halves.
 * Drawing only moves and turns that mesh to follow the body.
 */
#include "ofxPhysicsRect.h"

#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofPath.h"
#include "ofRectangle.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace {
constexpr const char* kWho = "ofxPhysicsRect :: setup :";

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
    if (!ofxPhysicsChecks::boxSides(ofxPhysicsScale::toMetres(w), ofxPhysicsScale::toMetres(h))) {
        // An area takes the scale twice: 1.2e-7 m² at 30 px to the metre is about 0.000108 px².
        ofLog(OF_LOG_NOTICE,
              "%s - width and height must be above 0 up to %g px, with an area from %g px^2, got %f x %f -", kWho,
              double(ofxPhysicsScale::toPixels(ofxPhysicsChecks::maxLength)),
              double(ofxPhysicsScale::toPixels(ofxPhysicsScale::toPixels(ofxPhysicsChecks::minBoxArea))), double(w),
              double(h));
        return;
    }
    b2PolygonShape shape;
    // SetAsBox takes half sides: 60 x 30 px gives 1 x 0.5 m.
    shape.SetAsBox(ofxPhysicsScale::toMetres(w / 2), ofxPhysicsScale::toMetres(h / 2));
    if (!mayMakeBody(*world, shape, x, y, kWho)) return;

    // Must be set before updateMesh, which reads the size back through them.
    halfWidth = w / 2;
    halfHeight = h / 2;
    makeBody(*world, bodyDef, shape, x, y);
    updateMesh();
}

void ofxPhysicsRect::updateMesh() {
    const float w = getWidth();
    const float h = getHeight();
    ofPath path;
    // Centred on (0, 0), so draw's rotation turns it about the body's position: 60 x 30 px runs
    // from (-30, -15) to (30, 15).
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
