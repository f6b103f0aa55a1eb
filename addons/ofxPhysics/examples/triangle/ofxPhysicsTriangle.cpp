#include "ofxPhysicsTriangle.h"

#include <algorithm>
#include <cmath>

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace checks = ofxPhysicsChecks;
namespace scale = ofxPhysicsScale;

namespace {
constexpr const char* kWho = "ofxPhysicsTriangle :: setup :";

// Box2D merges corners closer than half its slop; a side of a whole slop keeps all three.
constexpr float kMinSide = b2_linearSlop;

// Corners (metres, around their mean) that b2PolygonShape::Set keeps as they are: it asserts on
// corners it merges or finds in a line, and without asserts makes a 2 m box of them. The extent
// and the area are bounded as a box's are.
bool isTriangle(const b2Vec2 (&p)[3]) {
    const b2Vec2 ab = p[1] - p[0], bc = p[2] - p[1], ca = p[0] - p[2];
    const float side = std::min({ab.Length(), bc.Length(), ca.Length()});
    const float area = std::abs(ab.x * ca.y - ab.y * ca.x) / 2;
    const b2Vec2 low = b2Min(p[0], b2Min(p[1], p[2])), high = b2Max(p[0], b2Max(p[1], p[2]));
    return side >= kMinSide && area >= checks::minBoxArea && checks::boxSides(high.x - low.x, high.y - low.y);
}
} // namespace

void ofxPhysicsTriangle::setup(b2World* world, ofVec2f a, ofVec2f b, ofVec2f c) {
    if (!world) {
        ofLog(OF_LOG_NOTICE, "%s - must have a valid world -", kWho);
        return;
    }
    const ofVec2f centre = (a + b + c) / 3;
    const ofVec2f corners[3] = {a - centre, b - centre, c - centre};
    b2Vec2 local[3];
    for (int i = 0; i < 3; ++i) local[i] = scale::toMetres(corners[i].x, corners[i].y);
    if (!local[0].IsValid() || !local[1].IsValid() || !local[2].IsValid() || !isTriangle(local)) {
        ofLog(OF_LOG_NOTICE,
              "%s - corners must be finite and at most %g px apart, with sides from %g px and an area from %g px^2, "
              "got (%f, %f), (%f, %f), (%f, %f) -",
              kWho, double(scale::toPixels(checks::maxLength)), double(scale::toPixels(kMinSide)),
              double(scale::toPixels(scale::toPixels(checks::minBoxArea))), double(a.x), double(a.y), double(b.x),
              double(b.y), double(c.x), double(c.y));
        return;
    }
    b2PolygonShape shape;
    shape.Set(local, 3);
    // The base checks the rest: the world's step, the position, bodyDef, the material and the mass.
    if (!mayMakeBody(*world, shape, centre.x, centre.y, kWho)) return;

    makeBody(*world, bodyDef, shape, centre.x, centre.y);
    mesh.clear();
    for (const ofVec2f& p : corners) mesh.addVertex(p);
}

void ofxPhysicsTriangle::draw() {
    if (!isBody()) return;
    ofPushMatrix();
    const ofVec2f p = getPosition();
    ofTranslate(p.x, p.y, 0);
    ofRotate(getRotation());
    mesh.draw();
    ofPopMatrix();
}
