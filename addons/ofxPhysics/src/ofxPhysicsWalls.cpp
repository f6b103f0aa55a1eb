#include "ofxPhysicsWorld.h"

#include <algorithm>

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace checks = ofxPhysicsChecks;

namespace {
ofVec3f worldPtToscreenPt(const b2Vec2& p) { return {p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, 0}; }

} // namespace

void ofxPhysicsWorld::createBounds(float x, float y, float w, float h) {
    if (!hasWorld() || !isUnlocked("createBounds")) return;
    // A negative width or height measures from the other side.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const float left = x / kPixelsPerMetre;
    const float top = y / kPixelsPerMetre;
    const float right = left + w / kPixelsPerMetre;
    const float bottom = top + h / kPixelsPerMetre;
    if (!checks::position(left, top) || !checks::position(right, bottom) ||
        !checks::wallSides(right - left, bottom - top)) {
        ofLog(OF_LOG_WARNING,
              "ofxPhysicsWorld:: - createBounds: (%f, %f, %f, %f) is not a rectangle with sides from %g px and corners "
              "within %g px, walls unchanged -",
              double(x), double(y), double(w), double(h), double(checks::minWallLength * kPixelsPerMetre),
              double(checks::maxLength * kPixelsPerMetre));
        return;
    }
    if (groundBody) world->DestroyBody(groundBody);
    b2BodyDef bodyDef;
    bodyDef.position.Set(0, 0);
    groundBody = world->CreateBody(&bodyDef);

    // A two-sided edge pushes a shape whose centre lies exactly on it to its normal side: on
    // screen (y down), the left of the way from its first end point to its second. Each wall
    // runs so that this side is the inside, so a shape made on a wall line is pushed in, not out.
    const b2Vec2 edges[4][2] = {
        {{right, bottom}, {right, top}},   // right
        {{left, top}, {left, bottom}},     // left
        {{right, top}, {left, top}},       // top
        {{left, bottom}, {right, bottom}}, // bottom
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        groundBody->CreateFixture(&shape, 0.0f);
    }
    wallBox.lowerBound.Set(left, top);
    wallBox.upperBound.Set(right, bottom);
}

void ofxPhysicsWorld::drawGround() {
    if (!groundBody) return;
    for (b2Fixture* fixture = groundBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetType() != b2Shape::e_edge) continue;
        const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
        ofNoFill();
        ofSetColor(120, 0, 120);
        ofLine(worldPtToscreenPt(edge->m_vertex1), worldPtToscreenPt(edge->m_vertex2));
    }
}

